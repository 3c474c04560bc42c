#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds espeak-ng for 32-bit Windows or for Linux from Debian's own source
# package, once per version, platform and flag set, and prints the prefix:
#   scripts/windows/build-espeak.sh [windows|linux]     (default windows)
#   <prefix>/lib/libespeak-ng.a      windows: i686 mingw-w64 static library
#   <prefix>/linux/libespeak-ng.so.1 linux: the same engine, a shared library
#   <prefix>/include/espeak-ng/      its headers
#   <prefix>/espeak-ng-data/         the voice data the board speaks with,
#                                    compiled by a host build of the same source,
#                                    its tones mended (scripts/lib/espeak-tones.sh)
#   <prefix>/licenses/               espeak-ng's licence and notices
# The result lives in the cache, never in the work tree:
#   ${PINDORO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/pindoro}/espeak-ng-windows/<version>-<hash>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

# Debian 12's own source of 1.51 cannot be fetched whole; Debian 13's 1.52
# can, and builds unpatched. Both platforms speak with it and its data.
platform=${1:-windows}
case $platform in windows | linux) ;; *) echo "usage: $0 [windows|linux]" >&2; exit 2 ;; esac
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
compiler() {
  if [ "$platform" = windows ]; then
    "$triplet-gcc-posix" -dumpfullversion; "$triplet-gcc-posix" -dumpmachine
    cat "$repo/cmake/toolchains/mingw-w64.cmake" "$repo/cmake/toolchains/mingw-w64-i686.cmake"
  else
    gcc -dumpfullversion; gcc -dumpmachine
  fi
}
key=$( (echo "$package_version $platform"; printf '%s\n' "${flags[@]}" "${languages[@]}"
  compiler; cat "$0" "$repo/scripts/lib/espeak-tones.sh" "$repo/scripts/voice-data-manifest.sh") |
  sha256sum | cut -c1-12)
prefix=$cache/$version-$platform-$key
if [ -f "$prefix/.complete" ]; then
  touch "$prefix/.complete"
  echo "$prefix"
  exit 0
fi
source "$repo/scripts/lib/cache-build.sh"
cache_build_wait "$cache/.lock" "$prefix"
echo "Building espeak-ng $version for $platform into $prefix (expected: under a minute," \
  "plus the source download the first time)" >&2

source "$repo/scripts/lib/progress.sh"
source "$repo/scripts/lib/debian-source.sh"
source "$repo/scripts/lib/espeak-tones.sh"
source_dir=$cache/source/$package_version
source_tree=$(debian_source_fetch espeak-ng "$package_version" "$suite" "$source_dir") || exit 1

cache_build_folder "$cache/build" "$cache/failed"
jobs=$(nproc)
rm -rf "$prefix"
start=$SECONDS

# The host build: its espeak-ng program compiles the data.
cmake -S "$source_tree" -B "$build/host" -G Ninja "${flags[@]}" >"$build/host.log" 2>&1 ||
  failed host.log
progress_run "Building espeak-ng for this machine" "seconds" "$build/host-build.log" \
  cmake --build "$build/host" --parallel "$jobs" --target espeak-ng-bin || failed host-build.log
host_program=$(find "$build/host" -name espeak-ng -type f -perm -u+x | head -n1)
[ -n "$host_program" ] || { echo "build-espeak.sh: the host build made no espeak-ng program" >&2; exit 1; }

mkdir -p "$prefix/include"
cp -r "$source_tree/src/include/espeak-ng" "$prefix/include/"
if [ "$platform" = windows ]; then
  # The Windows library: only its target, as the data target runs the program built.
  cmake -S "$source_tree" -B "$build/windows" -G Ninja "${flags[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-w64-i686.cmake" \
    >"$build/windows.log" 2>&1 || failed windows.log
  progress_run "Building espeak-ng for Windows" "seconds" "$build/windows-build.log" \
    cmake --build "$build/windows" --parallel "$jobs" --target espeak-ng || failed windows-build.log
  library=$(find "$build/windows" -name libespeak-ng.a | head -n1)
  ucd=$(find "$build/windows" -name libucd.a | head -n1)
  [ -n "$library" ] || { echo "build-espeak.sh: the Windows build made no libespeak-ng.a" >&2; exit 1; }
  # The library's objects carry export directives for espeak-ng's own API,
  # which a DLL linked with them would export too: they go.
  mkdir -p "$prefix/lib"
  for archive in "$library" $ucd; do
    cp "$archive" "$prefix/lib/"
    "$triplet-objcopy" --remove-section .drectve "$prefix/lib/${archive##*/}"
  done
else
  # The Linux library: shared, opened by govcapi.so from its own folder.
  cmake -S "$source_tree" -B "$build/linux" -G Ninja "${flags[@]}" -DBUILD_SHARED_LIBS=ON \
    >"$build/linux.log" 2>&1 || failed linux.log
  progress_run "Building espeak-ng for Linux" "seconds" "$build/linux-build.log" \
    cmake --build "$build/linux" --parallel "$jobs" --target espeak-ng || failed linux-build.log
  shared=$(find "$build/linux" -name 'libespeak-ng.so.*.*' -type f | head -n1)
  [ -n "$shared" ] || { echo "build-espeak.sh: the Linux build made no libespeak-ng.so" >&2; exit 1; }
  mkdir -p "$prefix/linux"
  cp "$shared" "$prefix/linux/libespeak-ng.so.1"
  strip --strip-unneeded "$prefix/linux/libespeak-ng.so.1"
fi
built=$SECONDS

# The data, compiled by the host program of the same version, laid out as
# espeak-ng's own data target does: the phoneme sources beside the data
# folder, each dictionary's sources copied into a folder it is compiled in.
root=$build/data
data=$root/espeak-ng-data
mkdir -p "$data/voices" "$root/dictsource"
cp -r "$source_tree/espeak-ng-data/lang" "$data/"
cp -r "$source_tree/phsource" "$root/"
espeak_mend_tones "$root/phsource" || exit 1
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
# The variant the voice is tuned with (govcapi/voice_choice.cpp): espeak-ng
# passes over a variant it cannot find and speaks with the plain voice.
mkdir -p "$prefix/espeak-ng-data/voices/!v"
cp "$source_tree/espeak-ng-data/voices/!v/f3" "$prefix/espeak-ng-data/voices/!v/"
# Every file's size and hash, which the voice checks before espeak-ng reads any.
"$repo/scripts/voice-data-manifest.sh" "$prefix/espeak-ng-data"

# What the setup ships beside the library: the licence and the notices of the
# parts under other terms.
mkdir -p "$prefix/licenses"
cp "$source_tree/COPYING" "$prefix/licenses/COPYING"
for notice in COPYING.APACHE COPYING.BSD2 COPYING.UCD; do
  [ ! -f "$source_tree/$notice" ] || cp "$source_tree/$notice" "$prefix/licenses/"
done
sed -n '1,/\*\//p' "$source_tree/src/libespeak-ng/ieee80.c" >"$prefix/licenses/ieee80.c.notice"
echo "espeak-ng $version for $platform: libraries $((built - start)) s, data $((SECONDS - built)) s" >&2
touch "$prefix/.complete"
# espeak-ng built with other flags and not used for a week goes; work trees
# of other branches may still build with one of a few days ago.
for old in "$cache/$version-$platform"-*; do
  [ "$old" = "$prefix" ] || [ -z "$(find "$old/.complete" -mtime +7 2>/dev/null)" ] || rm -rf "$old"
done
echo "$prefix"
