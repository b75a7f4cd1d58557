#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libimgui-dev libstb-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
  xvfb xauth xdotool
  clang-format  # the formatting check of .ci/run, and `make format`
  # `make package` and its test: dpkg-shlibdeps works out the package's dependencies; the
  # desktop entry, the metainfo and the package are checked with their own validators
  dpkg-dev desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "setup: these packages are missing and you are not root (no sudo either): ${missing[*]}" >&2
    echo "setup: install them with your package manager, then run this again." >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get update -qq || ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "setup: apt-get could not install: ${missing[*]}" >&2
  echo "setup: check your network and package sources, then run this again." >&2
  exit 1
fi
