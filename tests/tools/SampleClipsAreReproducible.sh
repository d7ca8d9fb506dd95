#!/usr/bin/env bash
# Runs tools/make_sample_clips.sh twice, each in a scratch copy. The two runs must write the
# same bytes: one machine, one encoder, nothing left to chance. Against the committed clips,
# which a CPU with other instruction sets may have encoded (the video encoder's output and
# even its decoded pictures depend on them), every clip must be the same to a player: the
# same streams, picture sizes, frame counts and durations, each picture within PSNR_FLOOR dB
# of the committed one, and the same sound within SOUND_FLOOR dB of signal to difference.
set -euo pipefail
source_dir=$1
PSNR_FLOOR=45
SOUND_FLOOR=40
# Made by overwriting most of clip_1s.mp4 with a fixed pattern: what they decode to follows
# from the encoder's bytes, so only what their headers say is compared.
damaged=" corrupt.mp4 damaged_frames.mp4 "

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for run in first second; do
  mkdir -p "$scratch/$run/tools"
  cp "$source_dir/tools/make_sample_clips.sh" "$scratch/$run/tools/"
  bash "$scratch/$run/tools/make_sample_clips.sh" >"$scratch/$run.log" 2>&1 &
done
for job in $(jobs -p); do
  wait "$job" || { cat "$scratch"/*.log; echo "make_sample_clips.sh failed"; exit 1; }
done

# One line per stream: kind, codec, size, duration and (with -count_frames) the frames counted
# by decoding.
streams() {
  ffprobe -v error "${@:2}" -show_entries stream=codec_type,codec_name,width,height,duration,nb_read_frames \
    -of csv=p=0 "$1" 2>/dev/null </dev/null || echo "unreadable"
}

# The lowest per-frame PSNR (dB) of the second clip's pictures against the first's.
lowest_psnr() {
  ffmpeg -nostdin -v error -i "$1" -i "$2" -lavfi "[0:v][1:v]psnr=stats_file=-" -f null - 2>/dev/null |
    awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^psnr_avg:/) { v = substr($i, 10); if (v == "inf") v = 999; if (min == "" || v + 0 < min) min = v + 0 } }
         END { print (min == "" ? "none" : min) }'
}

# Signal to difference (dB) of the second clip's sound against the first's.
sound_snr() {
  python3 - "$1" "$2" <<'PY'
import array, math, subprocess, sys
def pcm(f):
    out = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", f, "-map", "0:a:0", "-ac", "1", "-ar", "48000", "-f", "s16le", "-"],
                         capture_output=True, check=True).stdout
    return array.array("h", out)
a, b = pcm(sys.argv[1]), pcm(sys.argv[2])
if len(a) != len(b):
    print("lengths %d and %d" % (len(a), len(b))); sys.exit()
signal = sum(x * x for x in a)
noise = sum((x - y) * (x - y) for x, y in zip(a, b))
print(999 if noise == 0 else "%.1f" % (10 * math.log10(max(signal, 1) / noise)))
PY
}

status=0
fail() { echo "$1"; status=1; }
while IFS= read -r clip; do
  relative=${clip#"$scratch/first/"}
  name=$(basename "$clip")
  committed="$source_dir/$relative"
  cmp -s "$clip" "$scratch/second/$relative" || fail "differs between two runs on this machine: $relative"
  if [ ! -f "$committed" ]; then
    fail "not committed: $relative"
    continue
  fi
  cmp -s "$clip" "$committed" && continue
  if [[ "$damaged" == *" $name "* ]]; then
    [ "$(streams "$clip")" == "$(streams "$committed")" ] || fail "its header differs from the committed file's: $relative"
    continue
  fi
  [ "$(streams "$clip" -count_frames)" == "$(streams "$committed" -count_frames)" ] ||
    fail "streams, frame counts or durations differ from the committed file: $relative
$(streams "$committed" -count_frames)
$(streams "$clip" -count_frames)"
  if ffprobe -v error -select_streams v -show_entries stream=index -of csv=p=0 "$clip" </dev/null | grep -q .; then
    psnr=$(lowest_psnr "$committed" "$clip")
    awk -v p="$psnr" -v floor="$PSNR_FLOOR" 'BEGIN { exit !(p != "none" && p + 0 >= floor) }' ||
      fail "a picture differs from the committed file's ($psnr dB, needs $PSNR_FLOOR): $relative"
  fi
  if ffprobe -v error -select_streams a -show_entries stream=index -of csv=p=0 "$clip" </dev/null | grep -q .; then
    snr=$(sound_snr "$committed" "$clip")
    awk -v s="$snr" -v floor="$SOUND_FLOOR" 'BEGIN { exit !(s ~ /^[0-9.]+$/ && s + 0 >= floor) }' ||
      fail "the sound differs from the committed file's ($snr, needs $SOUND_FLOOR dB): $relative"
  fi
done < <(find "$scratch/first/resources" "$scratch/first/tests" -name '*.mp4' | sort)
exit $status
