#!/usr/bin/env bash
# Makes the sample level clips (resources/Balance/Level_N.mp4) and the tiny clips the
# tests decode (tests/data). Each level has its own generated look so that a player can
# tell them apart at a glance. Run from anywhere; needs the ffmpeg tool with libx264.
set -euo pipefail
cd "$(dirname "$0")/.."

balance=resources/Balance
data=tests/data
mkdir -p "$balance" "$data"

font=$(fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null || true)

# Portrait, 30 frames a second, small bitrate; moov first so that a clip streams. One
# encoder thread and bit-exact muxing: every run writes the same bytes. No macroblock tree:
# its floating-point sums are rounded differently by each CPU's vector instructions, which
# changed the encoder's choices from one machine to the next; without it every CPU with
# SSSE3 or later writes the same bytes.
W=540
H=960
encode=(-c:v libx264 -preset slow -profile:v main -pix_fmt yuv420p -crf 32 -maxrate 220k -bufsize 440k
        -g 60 -x264-params mbtree=0 -movflags +faststart -an -map_metadata -1 -fflags +bitexact -flags:v +bitexact
        -threads 1)

# Where the caption ("Level N") and the clock go: the top of each as a fraction of the
# picture's height, and their font sizes in clip pixels. The clips are shown twice their size
# on the 1080 x 1920 canvas, where these bands are clear of every control of the screens shown
# over a level's video, on a phone and in a window (a test lays the screens out and checks).
caption_top=0.30
caption_size=64
clock_top=0.62
clock_size=36

label() {  # the drawtext filter for "Level N" and the running time, if a font is there
  if [ -n "$font" ] && [ -f "$font" ]; then
    printf ",drawtext=fontfile=%s:text='Level %s':fontsize=%s:fontcolor=white:borderw=4:x=(w-tw)/2:y=h*%s" \
      "$font" "$1" "$caption_size" "$caption_top"
    printf ",drawtext=fontfile=%s:text='%%{pts\\:hms}':fontsize=%s:fontcolor=white:borderw=3:x=(w-tw)/2:y=h*%s" \
      "$font" "$clock_size" "$clock_top"
  fi
}

# The sound track: mono AAC, a quiet bed that fits the level's look and a tick on every
# second that the on-screen clock shows.
sound=(-c:a aac -b:a 48k -ac 1 -flags:a +bitexact)
tick="0.5*sin(2*PI*1800*t)*exp(-mod(t,1)*90)*lt(mod(t,1),0.06)"

level() {  # level number, seconds, source filter graph (without the label), sound bed (an expression of t)
  local n=$1 seconds=$2 graph=$3 bed=$4
  ffmpeg -loglevel error -y -f lavfi -i "${graph}$(label "$n")" \
    -f lavfi -i "aevalsrc=exprs='${bed}+${tick}':s=48000:d=${seconds}" \
    -t "$seconds" -r 30 "${encode[@]/-an/-sn}" "${sound[@]}" "$balance/Level_$n.mp4"
}

# Level 1 is the one a new player starts on, long enough for three ad offers.
level 1 35 "smptebars=size=${W}x${H}:rate=30" "0.06*sin(2*PI*1000*t)"  # the bars' reference tone
level 2 12 "testsrc2=size=${W}x${H}:rate=30" \
  "0.08*sin(2*PI*if(lt(mod(t,2),1),523.25,659.25)*t)*exp(-mod(t,1)*2)"  # a two-note chime
level 3 8 "mandelbrot=size=270x480:rate=30,scale=${W}:${H}:flags=bicubic" \
  "0.04*(sin(2*PI*220*t)+sin(2*PI*277.18*t)+sin(2*PI*329.63*t))*(0.6+0.4*sin(2*PI*0.25*t))"  # a slow pad
level 4 10 "life=size=135x240:rate=30:mold=10:ratio=0.4:seed=7:death_color=#203040:life_color=#f0c040,scale=${W}:${H}:flags=neighbor" \
  "0.1*sin(2*PI*if(lt(mod(t*4,4),1),440,if(lt(mod(t*4,4),2),523.25,if(lt(mod(t*4,4),3),659.25,880)))*t)*exp(-mod(t,0.25)*12)"  # plucked arpeggio
level 5 6 "cellauto=size=135x240:rate=30:rule=110:seed=7,scale=${W}:${H}:flags=neighbor,format=yuv420p,hue=h=200:s=3" \
  "0.06*(2*gte(sin(2*PI*110*t),0)-1)*exp(-mod(t,0.5)*4)"  # a pulse bass

# Tiny clips for the tests: 64x64 at 30 frames a second.
tiny=(-c:v libx264 -preset veryfast -pix_fmt yuv420p -g 30 -x264-params mbtree=0 -movflags +faststart -an -map_metadata -1
      -fflags +bitexact -flags:v +bitexact -threads 1)
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=64x64:rate=30" -t 1 "${tiny[@]}" "$data/clip_1s.mp4"
ffmpeg -loglevel error -y -f lavfi -i "mandelbrot=size=64x64:rate=30" -t 3 "${tiny[@]}" "$data/clip_3s.mp4"
# A landscape clip, which the content tool's check warns about.
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=96x64:rate=30" -t 1 "${tiny[@]}" "$data/landscape_1s.mp4"
# Phone-style clips: a 64x32 picture, red on the left and blue on the right, with a display
# matrix that turns it for display (the "rotate" tag's value: counterclockwise degrees).
ffmpeg -loglevel error -y -f lavfi -i "color=red:s=32x32:r=10[a];color=blue:s=32x32:r=10[b];[a][b]hstack,format=yuv420p" \
  -t 1 "${tiny[@]}" "$data/halves.mp4"
for degrees in 90 180 270; do
  ffmpeg -loglevel error -y -i "$data/halves.mp4" -c copy -metadata:s:v:0 rotate=$degrees -map_metadata -1 \
    -fflags +bitexact "$data/rotated_$degrees.mp4"
done
rm "$data/halves.mp4"
# MPEG-4 Part 2, whose picture size the container leaves to the stream.
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=64x64:rate=30" -t 1 -c:v mpeg4 -q:v 20 -threads 1 -an -map_metadata -1 \
  -fflags +bitexact -flags:v +bitexact "$data/mpeg4_part2.mp4"
# A clip with only a sound track: nothing to show.
ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:duration=1" -c:a aac -b:a 32k -map_metadata -1 \
  -fflags +bitexact -flags:a +bitexact -threads 1 "$data/audio_only.mp4"
# A clip with a sound track: a ramp from -0.3 to 0.3 of full scale over its 2 s, stored
# losslessly, so that a test can tell from one sample where in the clip the sound is.
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=64x64:rate=30" -f lavfi -i "aevalsrc=exprs='0.3*t-0.3':s=48000:d=2" \
  -t 2 -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 30 -x264-params mbtree=0 -c:a alac -movflags +faststart -map_metadata -1 \
  -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -threads 1 "$data/clip_sound_2s.mp4"
# 3 s of pictures with the same ramp over only part of them: a sound track that ends 2 s
# before the pictures do, and one that starts 1 s after them.
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=64x64:rate=30" -f lavfi -i "aevalsrc=exprs='0.3*t-0.3':s=48000:d=1" \
  -t 3 -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 30 -x264-params mbtree=0 -c:a alac -movflags +faststart -map_metadata -1 \
  -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -threads 1 "$data/sound_ends_early.mp4"
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=64x64:rate=30" -itsoffset 1 -f lavfi -i "aevalsrc=exprs='0.3*t-0.3':s=48000:d=2" \
  -t 3 -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 30 -x264-params mbtree=0 -c:a alac -movflags +faststart -map_metadata -1 \
  -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -threads 1 "$data/sound_starts_late.mp4"
# The sound clip with its index at the end, after the pictures (larger than a read buffer).
ffmpeg -loglevel error -y -i "$data/clip_sound_2s.mp4" -c copy -map_metadata -1 -fflags +bitexact "$data/index_at_end.mp4"
# A damaged clip: the start of a real one, the rest overwritten with a fixed pattern.
head -c 600 "$data/clip_1s.mp4" > "$data/corrupt.mp4"
printf 'broken video data %.0s' {1..220} >> "$data/corrupt.mp4"

# A clip whose header is whole but whose pictures are noise.
cp "$data/clip_1s.mp4" "$data/damaged_frames.mp4"
mdat=$(grep -obUa mdat "$data/damaged_frames.mp4" | head -1 | cut -d: -f1)
size=$(stat -c %s "$data/damaged_frames.mp4")
printf 'broken video data %.0s' $(seq 1 $(( (size - mdat - 4) / 18 + 1 ))) | head -c $(( size - mdat - 4 )) |
  dd of="$data/damaged_frames.mp4" bs=1 seek=$(( mdat + 4 )) conv=notrunc status=none

ls -l "$balance" "$data"
du -ch "$balance"/*.mp4 | tail -1
