#!/usr/bin/env bash
# Makes the game's sample sounds (resources/Sounds) and the small sound files the tests
# decode (tests/data/sounds), all from FFmpeg's generated sources, so that they can be
# made again exactly. Run from anywhere; needs the ffmpeg tool with libvorbis and libopus.
set -euo pipefail
cd "$(dirname "$0")/.."

sounds=resources/Sounds
data=tests/data/sounds
mkdir -p "$sounds" "$data"

rate=48000
quiet=(-loglevel error -y)
# No encoder name or date in the files, so that a second run writes the same bytes.
exact=(-map_metadata -1 -fflags +bitexact -flags:a +bitexact)

ogg() {  # name, seconds, aevalsrc expression of t (mono, -1..1); the last 60 ms fade out
  ffmpeg "${quiet[@]}" -f lavfi -i "aevalsrc=exprs='$3':s=$rate:d=$2,afade=t=out:st=$(awk "BEGIN { print $2 - 0.06 }"):d=0.06" \
    -c:a libvorbis -q:a 4 "${exact[@]}" "$sounds/$1.ogg"
}

# A bell-like note: partials at 1, 2 and 3 times f that die away at `decay` per second,
# from `start` seconds, with a 4 ms attack so that it does not click.
note() {  # start, frequency, decay, gain
  printf '%s*gte(t,%s)*min(1,(t-%s)/0.004)*exp(-(t-%s)*%s)*(sin(2*PI*%s*(t-%s))+0.35*sin(4*PI*%s*(t-%s))+0.12*sin(6*PI*%s*(t-%s)))' \
    "$4" "$1" "$1" "$1" "$3" "$2" "$1" "$2" "$1" "$2" "$1"
}

# A short soft tick for the buttons.
ogg ButtonClick 0.09 "$(note 0 1500 55 0.45)"
# Win: a rising major arpeggio, C5 E5 G5 C6, the last note held.
ogg Win 0.9 "$(note 0 523.25 7 0.28)+$(note 0.11 659.25 7 0.28)+$(note 0.22 783.99 7 0.28)+$(note 0.33 1046.5 4 0.3)"
# Lose: a falling minor line, G4 Eb4 C4, slower and darker.
ogg Lose 1.0 "$(note 0 392 5 0.32)+$(note 0.2 311.13 5 0.32)+$(note 0.4 261.63 3 0.34)"

# RoadNoise: a low rumble with the hum of an engine, looped seamlessly: 4 s of the
# first half of 8 s of noise cross-faded with its second half, so that the end runs
# into the start; the hum's tones repeat exactly in 4 s.
loop=4
ffmpeg "${quiet[@]}" \
  -f lavfi -i "anoisesrc=color=brown:seed=7:amplitude=0.6:r=$rate:d=$((loop * 2)),lowpass=f=500,highpass=f=30" \
  -filter_complex "[0]asplit[a][b];[a]atrim=0:$loop,asetpts=N/SR/TB[head];[b]atrim=$loop:$((loop * 2)),asetpts=N/SR/TB[tail];\
[head][tail]amerge=inputs=2,aeval=exprs='val(0)*sin(PI/2*t/$loop)+val(1)*cos(PI/2*t/$loop)+0.08*sin(2*PI*55*t)*(1+0.3*sin(2*PI*0.5*t))+0.04*sin(2*PI*110*t)':c=mono[out]" \
  -map "[out]" -c:a libvorbis -q:a 3 "${exact[@]}" "$sounds/RoadNoise.ogg"

# Test files: one tone in each packed format, and a file that is not a sound.
tone="sin(2*PI*440*t)*0.5"
ffmpeg "${quiet[@]}" -f lavfi -i "aevalsrc=exprs='$tone':s=48000:d=0.25" -c:a pcm_s16le "${exact[@]}" "$data/tone_mono.wav"
ffmpeg "${quiet[@]}" -f lavfi -i "aevalsrc=exprs='$tone|$tone*0.5':s=44100:d=0.5" -c:a libvorbis -q:a 2 "${exact[@]}" "$data/tone_stereo.ogg"
ffmpeg "${quiet[@]}" -f lavfi -i "aevalsrc=exprs='$tone':s=22050:d=0.3" -c:a flac "${exact[@]}" "$data/tone_mono.flac"
ffmpeg "${quiet[@]}" -f lavfi -i "aevalsrc=exprs='$tone|$tone|$tone|$tone|$tone|$tone':c=5.1:s=48000:d=0.2" -c:a libopus -b:a 64k "${exact[@]}" "$data/tone_surround.opus"
head -c 2000 /dev/zero | tr '\0' 'x' > "$data/not_a_sound.wav"

ls -l "$sounds" "$data"
