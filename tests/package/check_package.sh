#!/bin/sh
# The Debian package as a player gets it: built from the source tree (the `package` preset, as
# `make package` builds it), unpacked into a temporary root (nothing is installed on this
# machine), and played there: the game must find its data and its window module from where it
# was unpacked. Then the desktop's validators and the package linter look at it.
# usage: check_package.sh SOURCE_DIR [EXTRA CMAKE CONFIGURE ARGUMENTS...]
set -u
src=$1
shift
fail() { echo "FAILED: $*"; exit 1; }

cd "$src" || fail "no source tree at $src"
start=$(date +%s)
cmake --preset package "$@" > /dev/null || fail "cmake --preset package"
cmake --build --preset package -j "${JOBS:-4}" --target package || fail "building the package"
echo "the package was built in $(($(date +%s) - start)) s"
version=$(sed -n 's/^project(tiltwing VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="$src/build/package/tiltwing_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
game="$root/usr/games/tiltwing"
share="$root/usr/share"
for file in "$game" "$share/tiltwing/build.json" "$share/applications/tiltwing.desktop" \
    "$share/metainfo/example.tiltwing.tiltwing.metainfo.xml" "$share/man/man6/tiltwing.6.gz" \
    "$share/doc/tiltwing/copyright" "$share/doc/tiltwing/changelog.gz"; do
  [ -f "$file" ] || fail "the package has no ${file#"$root"}"
done
python3 - "$share/icons/hicolor" <<'PY' || fail "icons"
import struct, sys
for size in (48, 64, 128, 256):
    name = f"{sys.argv[1]}/{size}x{size}/apps/tiltwing.png"
    width, height, depth, colour = struct.unpack(">IIBB", open(name, "rb").read()[16:26])
    if (width, height, colour) != (size, size, 6):
        sys.exit(f"{name}: {width}x{height}, colour type {colour}: not a {size} px RGBA square")
PY

# One version everywhere: the game, the package, the metainfo, the man page, the changelog.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
[ "$("$game" --version)" = "tiltwing $version" ] || fail "--version says $("$game" --version)"
grep -q "<release version=\"$version\"" "$share/metainfo/"*.xml || fail "metainfo release"
man=$(zcat "$share/man/man6/tiltwing.6.gz")
echo "$man" | grep -q "^\.TH TILTWING 6 .*\"tiltwing $version\"" || fail "man page version"
zcat "$share/doc/tiltwing/changelog.gz" | head -1 | grep -q "^tiltwing ($version)" ||
  fail "changelog's first entry"
# Every option of --help is in the man page.
for option in $("$game" --help | grep -o -- "--[a-z-]*" | sort -u); do
  echo "$man" | grep -qF -- "$(echo "$option" | sed 's/-/\\-/g')" || fail "man page lacks $option"
done

# Played from a folder of its own, far from the source tree.
cd "$root" || fail "cd $root"
"$game" --headless --prefs :memory: --scene Level --set Mode=2 --set levelno=1 --autopilot ||
  fail "the unpacked game did not complete Classic 1"
"$game" --headless --prefs :memory: --scene Garage --frames 2 --screenshot "$root/garage.png" ||
  fail "the unpacked game drew no frame with its window module"
[ -s "$root/garage.png" ] || fail "no screenshot"
# --assets wins over the data beside the executable...
"$game" --headless --prefs :memory: --assets "$src/tests/data/bad_assets" --frames 1 2>&1 |
  grep -q "bad_assets/scenes/broken.json" || fail "--assets was not used"
# ...and without it the unpacked data is what is read, not the source tree's.
printf '{' > "$share/tiltwing/scenes/level.json"
"$game" --headless --prefs :memory: --scene Level --frames 1 2>&1 |
  grep -qF "$share/tiltwing/scenes/level.json: parse error" || fail "the unpacked data was not read"

desktop-file-validate "$share/applications/tiltwing.desktop" || fail "desktop-file-validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
lintian --fail-on error "$deb" || fail "lintian found errors"
echo "the package installs, plays Classic 1 and validates"
