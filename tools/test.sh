#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitiser configuration, and runs
# every test in both, the windowed ones on a virtual display (Xvfb); then packs the sample
# game and the sample product and runs them installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
for preset in release sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  # The windowed tests fail rather than skip if they get no display here.
  VL_REQUIRE_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs"
done
echo "== packages"
# The sample product builds in its own folder; the compiler cache makes it quick.
cmake --preset product >/dev/null
cmake --build --preset product -j "$jobs"
bash tests/packaging/InstalledPackagesRun.sh . build/release build/product
