#!/usr/bin/env bash
# Every program of the game runs against a sound server's database left locked by a killed
# client (every later client that opens the library waits on it for ever): headless runs
# never probe the system's sound, the content tool makes no sound, and a windowed run gives
# up on the device after its deadline, plays on silently and still quits on a signal.
# Needs root for the private mount of /dev/shm: skipped (77) otherwise.
#   SoundServerThatNeverAnswers.sh GAME CONTENT_TOOL RESOURCES
set -uo pipefail
game=$1 content=$2 resources=$3
stuck="$(dirname "$0")/../data/stuck-sound-server/with-stuck-jack-db.sh"
[ "$(id -u)" = 0 ] || { echo "needs root"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME=$scratch/data
# A windowed run ends with the device's probe still stuck inside the sound server's client
# library, which holds what it allocated: in a sanitiser build that is no leak of the game's
# (the other tests check those).
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# A deadline around every run, so that a hang is a failure and not a stuck test.
run() { timeout -k 2 "$@"; }

if ! out=$(env -u DISPLAY timeout -k 2 20 "$stuck" "$game" --headless --fast --quit-after 2 2>&1); then
  fail "headless --fast run: $out"
fi
if ! out=$(run 20 "$stuck" "$content" check "$resources" 2>&1); then
  fail "content check: $out"
fi

if [ -z "${DISPLAY:-}" ]; then
  [ -n "${VL_REQUIRE_DISPLAY:-}" ] && fail "no display for the windowed runs"
  echo "windowed runs skipped: no display"
  exit $failed
fi

if ! out=$(run 30 "$stuck" "$game" --quit-after 3 --screenshot-dir "$scratch/shots" 2>&1); then
  fail "windowed run: $out"
fi
grep -q "no sound device" <<<"$out" || fail "windowed run: no warning of the missing sound device: $out"
[ "$(grep -c 'no sound device' <<<"$out")" = 1 ] || fail "windowed run: more than one warning: $out"
grep -q "ready" <<<"$out" || fail "windowed run: the level never got ready: $out"
ls "$scratch/shots"/*.png >/dev/null 2>&1 || fail "windowed run: nothing was drawn"

# SIGTERM while the start waits on the device: the run ends within 2 s, cleanly.
"$stuck" "$game" > "$scratch/term.log" 2>&1 &
pid=$!
sleep 0.7
start=$(date +%s%N)
kill -TERM $pid
for _ in $(seq 1 40); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
if kill -0 $pid 2>/dev/null; then
  kill -KILL $pid
  fail "SIGTERM did not end a windowed run that waits on the sound device"
else
  wait $pid
  status=$?
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  [ $status = 0 ] || fail "SIGTERM: exit code $status: $(cat "$scratch/term.log")"
  [ $took -le 2000 ] || fail "SIGTERM: took $took ms"
fi
exit $failed
