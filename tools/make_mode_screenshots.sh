#!/usr/bin/env bash
# Remakes docs/mode-*.png: one picture of each game mode, taken by the program itself
# (headless, --fast, --screenshot-dir) with scripted input, two of them with the keyboard's
# focus outline. No --safe-area: the whole canvas is
# safe, as in a window, so the pictures show the controls where a click finds them. Needs a
# release build.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/release/app/video-levels
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one mode with a script and copies the screenshot taken at SECOND into docs/NAME.png.
shot() {
  local mode=$1 script=$2 second=$3 name=$4
  printf '%s\n' "$script" >"$work/$name.json"
  "$program" --headless --fast --mode "$mode" --prefs "$work/$name-prefs.json" --outbox "$work/$name-outbox.jsonl" \
    --input-script "$work/$name.json" --quit-after "$second" --screenshot-dir "$work/$name" --screenshot-every 1 \
    --ad-fill-chance 0 2>/dev/null
  cp "$work/$name/$(printf 'screenshot_%04d.png' "$second")" "docs/$name.png"
}

shot endless '{"events": []}' 3 mode-endless
# Held for two seconds, then let go: the video waits under the hint. Then Tab twice (the first
# only shows the focus): RESTART is outlined.
shot hold-to-play '{"events": [{"t": 1, "type": "pointer_down", "x": 540, "y": 1300},
                               {"t": 3, "type": "pointer_up", "x": 540, "y": 1300},
                               {"t": 3.2, "type": "key_down", "key": "tab"}, {"t": 3.3, "type": "key_up", "key": "tab"},
                               {"t": 3.5, "type": "key_down", "key": "tab"}, {"t": 3.6, "type": "key_up", "key": "tab"}]}' \
  4 mode-hold-to-play
# The down arrow twice: the focus shows on the gear, then moves to PLAY.
shot start-screen '{"events": [{"t": 0.5, "type": "key_down", "key": "down"}, {"t": 0.6, "type": "key_up", "key": "down"},
                               {"t": 0.8, "type": "key_down", "key": "down"}, {"t": 0.9, "type": "key_up", "key": "down"}]}' \
  2 mode-start-screen
echo "docs/mode-endless.png, docs/mode-hold-to-play.png, docs/mode-start-screen.png"
