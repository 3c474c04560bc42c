#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds espeak-ng for 32-bit Windows from Debian's own source package, once
# per version and flag set, and prints the install prefix:
#   <prefix>/lib/libespeak-ng.a      i686 mingw-w64 static library
#   <prefix>/include/espeak-ng/      its headers
#   <prefix>/espeak-ng-data/         the voice data the board speaks with,
#                                    compiled by a host build of the same source
#   <prefix>/licenses/               espeak-ng's licence and notices
#   scripts/windows/build-espeak.sh
# The result lives in the cache, never in the work tree:
#   ${PINDORO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/pindoro}/espeak-ng-windows/<version>-<hash>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

# Debian 12's own source of 1.51 cannot be fetched whole; Debian 13's 1.52
# can, and builds unpatched. Linux keeps the machine's own libespeak-ng.
package_version=1.52.0+dfsg-5
suite=trixie
version=${package_version%%+*}
triplet=i686-w64-mingw32
cache=${PINDORO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/pindoro}/espeak-ng-windows

# The engine alone: no sound device (the voice library writes the samples
# itself), no other synthesizers. SONIC_* keep configure from downloading sonic.
flags=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF
  -DUSE_MBROLA=OFF -DUSE_LIBSONIC=OFF -DUSE_LIBPCAUDIO=OFF -DUSE_SPEECHPLAYER=OFF
  -DUSE_KLATT=OFF -DUSE_ASYNC=OFF -DSONIC_LIB=unused -DSONIC_INC=unused
)
# Mandarin, and English for the Latin words of the board's welcome.
languages=(cmn en)
key=$( (echo "$package_version"; printf '%s\n' "${flags[@]}" "${languages[@]}"
  "$triplet-gcc-posix" -dumpfullversion; "$triplet-gcc-posix" -dumpmachine
  cat "$repo/cmake/toolchains/mingw-w64.cmake" "$repo/cmake/toolchains/mingw-w64-i686.cmake"
  cat "$0") | sha256sum | cut -c1-12)
prefix=$cache/$version-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
echo "Building espeak-ng $version for 32-bit Windows into $prefix (expected: under a minute," \
  "plus the source download the first time)" >&2

# Runs a step with its output appended to LOG, and a progress line on stderr
# about every 30 s while it runs.
#   progress WHAT LOG COMMAND...
progress() {
  local what=$1 log=$2
  shift 2
  "$@" >>"$log" 2>&1 &
  local pid=$! waited=0
  while ! wait_a_while "$pid"; do
    waited=$((waited + 30))
    echo "  ... $what, ${waited} s" >&2
  done
  wait "$pid"
}
wait_a_while() {
  local i
  for i in $(seq 30); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 1
  done
  return 1
}

# Debian's source package through a private sources list, state and cache:
# the machine's own apt set-up is only read, for its mirror.
source_dir=$cache/source/$package_version
if [ ! -f "$source_dir/.complete" ]; then
  mirror=$(cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
    grep -vE '^[[:space:]]*#' | grep -oE 'https?://[^ ]+' | grep -m1 -E '/debian/?$' || true)
  if [ -z "$mirror" ]; then
    echo "build-espeak.sh: this machine's apt configuration names no Debian mirror" \
      "(a URI ending in /debian in /etc/apt/sources.list or /etc/apt/sources.list.d)," \
      "so espeak-ng's source cannot be fetched. Add one and run this again." >&2
    exit 1
  fi
  rm -rf "$source_dir"
  mkdir -p "$source_dir/apt/lists/partial" "$source_dir/apt/cache/archives/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    >"$source_dir/apt/sources.list"
  apt_private=(
    -o Dir::Etc::SourceList="$source_dir/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$source_dir/apt/lists" -o Dir::Cache="$source_dir/apt/cache"
    -o APT::Sandbox::User="$(id -un)"
  )
  echo "Fetching Debian's espeak-ng $package_version source into $source_dir" >&2
  progress "fetching the source list" /dev/stderr apt-get -q "${apt_private[@]}" update
  (cd "$source_dir" && progress "fetching the source" /dev/stderr \
    apt-get -q "${apt_private[@]}" source "espeak-ng=$package_version")
  touch "$source_dir/.complete"
fi
source_tree=$(find "$source_dir" -mindepth 1 -maxdepth 1 -type d -name 'espeak-ng-*' | head -n1)
[ -n "$source_tree" ] || { echo "build-espeak.sh: no source tree in $source_dir" >&2; exit 1; }

build=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$build"' EXIT
failed() {
  cp "$build/$1" "$cache/failed-$1"
  grep -m10 -B3 -A3 -E 'error:|FAILED:|CMake Error' "$build/$1" >&2 || tail -n 40 "$build/$1" >&2
  echo "build-espeak.sh: see $cache/failed-$1" >&2
  exit 1
}
jobs=$(nproc)
rm -rf "$prefix"
start=$SECONDS

# The host build: its espeak-ng program compiles the data.
cmake -S "$source_tree" -B "$build/host" -G Ninja "${flags[@]}" >"$build/host.log" 2>&1 ||
  failed host.log
progress "building espeak-ng for this machine" "$build/host.log" \
  cmake --build "$build/host" --parallel "$jobs" --target espeak-ng-bin || failed host.log
host_program=$(find "$build/host" -name espeak-ng -type f -perm -u+x | head -n1)
[ -n "$host_program" ] || { echo "build-espeak.sh: the host build made no espeak-ng program" >&2; exit 1; }

# The Windows library: only its target, as the data target runs the program built.
cmake -S "$source_tree" -B "$build/windows" -G Ninja "${flags[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-w64-i686.cmake" \
  >"$build/windows.log" 2>&1 || failed windows.log
progress "building espeak-ng for Windows" "$build/windows.log" \
  cmake --build "$build/windows" --parallel "$jobs" --target espeak-ng || failed windows.log
library=$(find "$build/windows" -name libespeak-ng.a | head -n1)
ucd=$(find "$build/windows" -name libucd.a | head -n1)
[ -n "$library" ] || { echo "build-espeak.sh: the Windows build made no libespeak-ng.a" >&2; exit 1; }
built=$SECONDS

# The library's objects carry export directives for espeak-ng's own API, which
# a DLL linked with them would export too: they go.
mkdir -p "$prefix/lib" "$prefix/include"
for archive in "$library" $ucd; do
  cp "$archive" "$prefix/lib/"
  "$triplet-objcopy" --remove-section .drectve "$prefix/lib/${archive##*/}"
done
cp -r "$source_tree/src/include/espeak-ng" "$prefix/include/"

# The data, compiled by the host program of the same version, laid out as
# espeak-ng's own data target does: the phoneme sources beside the data
# folder, each dictionary's sources copied into a folder it is compiled in.
root=$build/data
data=$root/espeak-ng-data
mkdir -p "$data/voices" "$root/dictsource"
cp -r "$source_tree/espeak-ng-data/lang" "$data/"
cp -r "$source_tree/phsource" "$root/"
compile() { (cd "$1" && ESPEAK_DATA_PATH=$root "$host_program" "${@:2}") >>"$build/data.log" 2>&1 || failed data.log; }
compile "$root/phsource" --compile-intonations
compile "$root/phsource" --compile-phonemes
for language in "${languages[@]}"; do
  for part in rules list emoji; do
    [ ! -f "$source_tree/dictsource/${language}_$part" ] || cp "$source_tree/dictsource/${language}_$part" "$root/dictsource/"
  done
  [ ! -f "$source_tree/dictsource/extra/${language}_listx" ] ||
    cp "$source_tree/dictsource/extra/${language}_listx" "$root/dictsource/"
  compile "$root/dictsource" --compile="$language"
done
mkdir -p "$prefix/espeak-ng-data/lang"
for file in phondata phonindex phontab intonations cmn_dict en_dict; do
  [ -s "$data/$file" ] || { echo "build-espeak.sh: no $file in the compiled data" >&2; failed data.log; }
  cp "$data/$file" "$prefix/espeak-ng-data/"
done
mkdir -p "$prefix/espeak-ng-data/lang/sit" "$prefix/espeak-ng-data/lang/gmw"
cp "$data/lang/sit/cmn-Latn-pinyin" "$prefix/espeak-ng-data/lang/sit/"
cp "$data/lang/sit/cmn" "$prefix/espeak-ng-data/lang/sit/"
cp "$data/lang/gmw/en" "$prefix/espeak-ng-data/lang/gmw/"

# What the setup ships beside the library: the licence and the notices of the
# parts under other terms.
mkdir -p "$prefix/licenses"
cp "$source_tree/COPYING" "$prefix/licenses/COPYING"
for notice in COPYING.APACHE COPYING.BSD2 COPYING.UCD; do
  [ ! -f "$source_tree/$notice" ] || cp "$source_tree/$notice" "$prefix/licenses/"
done
sed -n '1,/\*\//p' "$source_tree/src/libespeak-ng/ieee80.c" >"$prefix/licenses/ieee80.c.notice"
echo "espeak-ng $version for Windows: libraries $((built - start)) s, data $((SECONDS - built)) s" >&2
touch "$prefix/.complete"
# espeak-ng built with other flags is not used again.
for old in "$cache/$version"-*; do
  [ "$old" = "$prefix" ] || rm -rf "$old"
done
echo "$prefix"
