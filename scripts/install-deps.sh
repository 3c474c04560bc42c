#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the board needs, only those still missing.
#   install-deps.sh run    what building and running the board takes
#   install-deps.sh test   that, plus what the tests use (X server, window manager, input, screenshots,
#                          debootstrap for the Debian roots of the package and sound-server tests,
#                          lintian for the package, reuse for the licence of every file, the
#                          source checks' clang-format, clang-tidy and shellcheck, Ninja for the
#                          debug preset, X11's headers for the benchmarks the test build compiles,
#                          Qt's platform headers for touches as a touch screen's plug-in reports them)
#   install-deps.sh windows  what building the board takes, plus what the Windows build and its
#                          tests under Wine use
#   install-deps.sh check  what scripts/check-fresh-machine.sh needs on this machine (it builds
#                          and tests inside a fresh Debian root, which installs the rest there)
#   install-deps.sh bench  what building the board takes, plus what the benchmarks use (bench/)
#   install-deps.sh packaging  what building the board takes, plus what making its Debian
#                          package takes (packaging/build-deb.sh)
# Several groups may be named at once: install-deps.sh test bench
set -euo pipefail

# file: CPack's Debian generator types the packaged files with it. ninja-build
# and dpkg-dev: the voice's espeak-ng is built from Debian's source package.
run_packages=(
  build-essential cmake pkg-config file ninja-build dpkg-dev
  qt6-base-dev qt6-base-private-dev libxkbcommon-x11-dev libxcb1-dev
  libespeak-ng-dev espeak-ng-data libasound2-dev
  fonts-arphic-ukai fonts-lato fonts-dejavu-core
  qt6-wayland x11-xserver-utils cage xwayland
)
# git: the sources stage and the source archive's check read the tracked files.
test_packages=(
  git espeak-ng sox ninja-build libx11-dev libxtst-dev
  xvfb xauth openbox icewm fluxbox xdotool x11-utils imagemagick
  clang libclang-rt-14-dev valgrind
  desktop-file-utils appstream
  binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  x11-xkb-utils grim
  debootstrap libasound2-dev libpulse-dev
  lintian reuse
  clang-format clang-tidy shellcheck python3
  qt6-base-private-dev
)

# wine32 is an i386 package: its architecture is added when the group is asked for.
windows_packages=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix ninja-build dpkg-dev locales
  nsis wine wine64 wine32:i386 git
  xvfb xauth xdotool x11-utils x11-xkb-utils imagemagick python3
)

check_packages=(debootstrap git xvfb xauth xdotool x11-utils)
bench_packages=(xvfb xauth libx11-dev libxtst-dev qt6-base-private-dev)
packaging_packages=(dpkg-dev)

[ $# -gt 0 ] || set -- run
wanted=()
windows=false
for group in "$@"; do
  case $group in
    run) wanted+=("${run_packages[@]}") ;;
    test) wanted+=("${run_packages[@]}" "${test_packages[@]}") ;;
    windows) wanted+=("${run_packages[@]}" "${windows_packages[@]}"); windows=true ;;
    check) wanted+=("${check_packages[@]}") ;;
    bench) wanted+=("${run_packages[@]}" "${bench_packages[@]}") ;;
    packaging) wanted+=("${run_packages[@]}" "${packaging_packages[@]}") ;;
    *) echo "usage: $0 [run|test|windows|check|bench|packaging]..." >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "These Debian packages are missing, and installing them needs root (there is no sudo here)." >&2
  echo "Run this as root, then run this script again:" >&2
  arch=""
  $windows && arch="dpkg --add-architecture i386 && "
  echo "  ${arch}apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
if $windows && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -q
# Another apt may be running (an update, a second build): wait for its lock.
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q \
  --no-install-recommends "${missing[@]}"
