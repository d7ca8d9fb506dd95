#!/usr/bin/env bash
# Installs what is missing, then builds and tests three configurations: the normal one, the
# one with AddressSanitizer and UndefinedBehaviorSanitizer, and the one with ThreadSanitizer
# (the windowed tests on a virtual display, Xvfb); then packs the sample game and the sample
# product and runs them installed. Every step runs even when an earlier one fails; the exit
# code is 1 when any failed, and the last line names them.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh || exit 1
jobs=$(nproc)
failed=()

for preset in release sanitize tsan; do
  echo "== $preset build"
  if ! { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j "$jobs"; }; then
    failed+=("$preset (build)")
    continue
  fi
  echo "== $preset tests"
  if [ "$preset" = tsan ]; then
    # Every test of the programs' code, headless (the windowed ones skip without a display:
    # the system's GL driver is built without ThreadSanitizer); not the two script checks, nor
    # the single-clip conform tests, whose only threads are the encoder's own (left out by
    # cmake/tsan.supp) and which take minutes a clip here; the conform jobs' threads are
    # tested through the conform and pull commands.
    ctest --preset tsan -j "$jobs" -E '^(Layers|Tools|ConformClipTest)\.' || failed+=("$preset")
  else
    # The windowed tests fail rather than skip if they get no display here.
    VL_REQUIRE_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs" \
      || failed+=("$preset")
  fi
done

echo "== packages"
# The sample product builds in its own folder; the compiler cache makes it quick.
if ! { cmake --preset product >/dev/null && cmake --build --preset product -j "$jobs" &&
       bash tests/packaging/InstalledPackagesRun.sh . build/release build/product; }; then
  failed+=("packages")
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: failed: ${failed[*]}" >&2
  exit 1
fi
echo "test.sh: release, sanitize, tsan and packages passed"
