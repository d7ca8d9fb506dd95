#!/usr/bin/env bash
# Draws the UI icons (resources/UI/Icons/*.png) from their SVG sources in tools/icons, each
# at the size in design pixels at which the layouts show it, so that it is crisp on the
# 1080 x 1920 canvas, and the window's icon (AppIcon.png, whose SVG the package's icons
# are drawn from too). Run from anywhere; needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."

out=resources/UI/Icons
mkdir -p "$out"

# source name, PNG name, size in pixels
icons=(
  "settings Settings 96"
  "play Play 240"
  "back Back 88"
  "close Close 64"
  "restart Restart 88"
  "coin Coin 88"
  "star Star 150"
  "touch Touch 140"
  "switch-music SwitchMusic 200"
  "switch-sound SwitchSound 200"
  "switch-vibration SwitchVibration 200"
  "app-icon AppIcon 256"
)

for entry in "${icons[@]}"; do
  read -r source name size <<<"$entry"
  rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio --format png \
    --output "$out/$name.png" "tools/icons/$source.svg"
done
echo "make_icons: ${#icons[@]} icons in $out"
