#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window where a display
# exists, headless otherwise. Arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target video-levels
exec ./build/release/app/video-levels "$@"
