#!/usr/bin/env bash
# Installs the Debian packages the board needs, only those still missing.
#   install-deps.sh run    what building and running the board takes
#   install-deps.sh test   that, plus what the tests use (X server, window manager, input, screenshots)
#   install-deps.sh windows  that, plus what the Windows build and its tests under Wine use
set -euo pipefail

run_packages=(
  build-essential cmake pkg-config
  qt6-base-dev
  libespeak-ng-dev espeak-ng-data
  fonts-arphic-ukai fonts-lato fonts-dejavu-core
  qt6-wayland x11-xserver-utils cage xwayland
)
test_packages=(
  espeak-ng sox
  xvfb xauth openbox xdotool x11-utils imagemagick
  clang libclang-rt-14-dev valgrind
  desktop-file-utils appstream
  binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  x11-xkb-utils grim
  debootstrap libasound2-dev libpulse-dev
)

# wine32 is an i386 package: its architecture is added when the group is asked for.
windows_packages=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix ninja-build dpkg-dev locales
  nsis wine wine64 wine32:i386
  xvfb xauth xdotool x11-utils imagemagick python3
)

wanted=("${run_packages[@]}")
if [ "${1:-run}" = test ]; then
  wanted+=("${test_packages[@]}")
fi
if [ "${1:-run}" = windows ]; then
  wanted+=("${windows_packages[@]}")
fi

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
else
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
if [ "${1:-run}" = windows ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
