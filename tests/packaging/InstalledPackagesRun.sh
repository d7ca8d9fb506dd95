#!/usr/bin/env bash
# Packs the sample game and a product (each from its own release build folder), checks both
# packages as a distribution would (lintian, desktop-file-validate, appstreamcli), unpacks
# them side by side into a scratch root and runs the installed programs from elsewhere with
# an empty home: each finds its own data, plays its own clips and keeps its own saves.
#
# Usage: InstalledPackagesRun.sh SOURCE_DIR GAME_BUILD_DIR PRODUCT_BUILD_DIR
set -euo pipefail
source_dir=$(realpath "$1")
game_build=$(realpath "$2")
product_build=$(realpath "$3")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
mkdir -p "$root" "$scratch/elsewhere"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The value of `key` in `build`'s CMake cache.
cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

pack() {  # build folder -> path of the package it makes
  local build=$1
  rm -rf "$build/packages"
  (cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; return 1; }
  ls "$build"/packages/*.deb
}

game_deb=$(pack "$game_build")
product_deb=$(pack "$product_build")
game=$(dpkg-deb -f "$game_deb" Package)
product=$(dpkg-deb -f "$product_deb" Package)
echo "packages: $(basename "$game_deb") $(basename "$product_deb")"
[ "$game" != "$product" ] || fail "both packages are named $game"

for deb in "$game_deb" "$product_deb"; do
  lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || fail "lintian reports errors on $(basename "$deb")"
  grep -v "^running with root" "$scratch/lintian.log" || true
  depends=$(dpkg-deb -f "$deb" Depends)
  [[ $depends == *libavcodec* && $depends == *libsdl2* ]] || fail "$(basename "$deb"): Depends misses the libraries: $depends"
  tools=$(tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -E -- '-dev$|^(cmake|gcc|g\+\+|ninja-build|help2man|lintian|librsvg2-bin)$' || true)
  [ -z "$tools" ] || fail "$(basename "$deb"): Depends names build tools: $tools"
  dpkg-deb -x "$deb" "$root"
done

# The content tool, in the game's package, loads libavfilter only when it filters: the
# dependency scan of the linked libraries does not see it.
[[ $(dpkg-deb -f "$game_deb" Depends) == *libavfilter* ]] ||
  fail "$(basename "$game_deb"): Depends misses libavfilter, which the content tool loads"

# Installable together: no file belongs to both.
both=$(comm -12 <(dpkg-deb -c "$game_deb" | awk '$1 !~ /^d/ {print $6}' | sort) \
                <(dpkg-deb -c "$product_deb" | awk '$1 !~ /^d/ {print $6}' | sort))
[ -z "$both" ] || fail "files in both packages: $both"

for f in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$f" || fail "desktop-file-validate $(basename "$f")"
  icon=$(sed -n 's/^Icon=//p' "$f")
  [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "$(basename "$f"): no 48x48 icon $icon"
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$(basename "$f"): no scalable icon $icon"
done
for f in "$root"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net --no-color "$f" >"$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log" >&2; fail "appstreamcli validate $(basename "$f")"; }
done
[ "$(ls "$root"/usr/share/applications/*.desktop | wc -l)" -eq 2 ] || fail "not one menu entry per package"
for page in "$game" video-levels-content "$product"; do
  [ -f "$root/usr/share/man/man6/$page.6.gz" ] || fail "no manual page for $page"
done

# The product's window icon is drawn from its own icon.
product_icon=$root/usr/share/games/$product/UI/Icons/AppIcon.png
game_icon=$root/usr/share/games/$game/UI/Icons/AppIcon.png
[ -f "$product_icon" ] || fail "$product has no window icon"
if [ -f "$game_icon" ] && cmp -s "$game_icon" "$product_icon"; then fail "$product has the sample game's window icon"; fi

# No path of the source tree or of a build folder is compiled into an installed program.
for program in "$root"/usr/games/*; do
  for path in "$source_dir" "$game_build" "$product_build"; do
    if grep -qF "$path" "$program"; then fail "$(basename "$program") holds the path $path"; fi
  done
done

# Runs an installed program headless from elsewhere with the empty home; its output goes
# to $scratch/NAME.log and a picture every second into $scratch/NAME-shots.
home=$scratch/home
mkdir -p "$home"
run() {  # program path, name for its log, more environment...
  local program=$1 name=$2
  shift 2
  (cd "$scratch/elsewhere" &&
   env -i PATH=/usr/bin:/bin HOME="$home" "$@" "$program" --headless --fast --quit-after 3 \
     --screenshot-dir "$scratch/$name-shots" --screenshot-every 1 >"$scratch/$name.log" 2>&1)
}
# The mean colour of a picture as "R G B".
mean_colour() { ffmpeg -loglevel error -i "$1" -vf scale=1:1:flags=area -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | xargs; }
# Whether colour "R G B" is within 40 of the first level's sky of the sample product.
near_night_sky() { read -r r g b <<<"$1"; (( (r - 16) ** 2 + (g - 32) ** 2 + (b - 96) ** 2 < 1600 )); }
saves() { (cd "$home/.local/share" && find . -type f | sort | xargs -r sha256sum) 2>/dev/null || true; }

run "$root/usr/games/$game" game || { cat "$scratch/game.log" >&2; fail "the installed $game did not exit 0"; }
[ -d "$home/.local/share/$game" ] || fail "$game keeps no data in ~/.local/share/$game"
[ ! -e "$home/.local/share/$product" ] || fail "$game wrote into $product's data folder"
game_colour=$(mean_colour "$scratch/game-shots/screenshot_0002.png")
if near_night_sky "$game_colour"; then fail "$game shows the product's clip (mean colour $game_colour)"; fi

before=$(saves | grep " ./$game/" || true)
run "$root/usr/games/$product" product || { cat "$scratch/product.log" >&2; fail "the installed $product did not exit 0"; }
[ -d "$home/.local/share/$product" ] || fail "$product keeps no data in ~/.local/share/$product"
[ "$before" = "$(saves | grep " ./$game/" || true)" ] || fail "$product changed $game's saves"
product_colour=$(mean_colour "$scratch/product-shots/screenshot_0002.png")
near_night_sky "$product_colour" || fail "$product does not show its own first clip (mean colour $product_colour)"

# A won level is saved in the product's own folder only: held through its first clip (6 s;
# the sample game's first is 35 s), the product moves on to level 2 with 100 coins.
cat >"$scratch/hold.json" <<'HOLD'
{"events": [{"t": 1, "type": "pointer_down", "x": 540, "y": 960}, {"t": 9.5, "type": "pointer_up", "x": 540, "y": 960}]}
HOLD
(cd "$scratch/elsewhere" &&
 env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/games/$product" --headless --fast --mode hold-to-play \
   --input-script "$scratch/hold.json" --quit-after 10 >"$scratch/won.log" 2>&1) ||
  { cat "$scratch/won.log" >&2; fail "$product did not exit 0 when played"; }
grep -q '"CurrentLevel": 2' "$home/.local/share/$product/prefs.json" 2>/dev/null ||
  fail "$product did not save its won level in ~/.local/share/$product/prefs.json: $(cat "$scratch/won.log")"
[ "$before" = "$(saves | grep " ./$game/" || true)" ] || fail "playing $product changed $game's saves"

# Moved away from its data folder, the program finds it through $XDG_DATA_DIRS.
mkdir -p "$scratch/bin"
cp "$root/usr/games/$game" "$scratch/bin/"
run "$scratch/bin/$game" moved XDG_DATA_DIRS="$root/usr/share" ||
  { cat "$scratch/moved.log" >&2; fail "$game moved away does not find its data through XDG_DATA_DIRS"; }
if run "$scratch/bin/$game" lost XDG_DATA_DIRS="$scratch/nowhere"; then fail "$game ran without any resources"; fi
grep -q "resources are not installed" "$scratch/lost.log" || fail "no resources: no clear error: $(cat "$scratch/lost.log")"

# The installed content tool checks the installed game's clips.
(cd "$scratch/elsewhere" && env -i PATH=/usr/bin:/bin HOME="$home" "$root/usr/games/video-levels-content" check \
  "$root/usr/share/games/$game" >"$scratch/check.log" 2>&1) || { cat "$scratch/check.log" >&2; fail "content check of the installed game"; }

if [ "$failures" -ne 0 ]; then
  echo "InstalledPackagesRun: $failures failures" >&2
  exit 1
fi
echo "InstalledPackagesRun: $game and $product install side by side, find their data and keep their saves apart" \
     "(mean colours $game_colour and $product_colour)"
