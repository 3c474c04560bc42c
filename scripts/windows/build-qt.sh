#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt base for Windows from Debian's own source package of the host's Qt,
# once per Qt version, target and flag set, and prints the install prefix.
#   scripts/windows/build-qt.sh [i686|x86_64]
# The result lives in the cache, never in the work tree:
#   ${PINDORO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/pindoro}/qt-windows/<version>-<arch>-<hash of flags>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
arch=${1:-i686}
case $arch in
  i686 | x86_64) ;;
  *) echo "build-qt.sh: unknown target $arch (i686 or x86_64)" >&2; exit 2 ;;
esac

cache=${PINDORO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/pindoro}/qt-windows
package_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${package_version%%+*}

# Only what the board and its tests use: Core, Gui, Widgets, Test, the windows
# and offscreen platform plug-ins and the vista style; the parts of Gui and
# Widgets the board never shows are left out to keep the build short. Debian
# strips the wintab headers, hence no tablet events. OpenGL stays: without it
# the windows platform plug-in of 6.4.2 does not compile; so does Direct2D,
# which Gui's DirectWrite fonts need, while the Direct2D platform plug-in (a
# second copy of the windows one) goes.
flags=(
  -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON -DFEATURE_direct2d1_1=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_sessionmanager=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_movie=OFF -DFEATURE_pdf=OFF
  -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_undocommand=OFF -DFEATURE_mimetype=OFF
  -DFEATURE_islamiccivilcalendar=OFF -DFEATURE_jalalicalendar=OFF
  -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF
  -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_filedialog=OFF -DFEATURE_wizard=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
)
key=$( (echo "$package_version $arch"; printf '%s\n' "${flags[@]}"
  cat "$repo/cmake/toolchains/mingw-w64.cmake" "$repo/cmake/toolchains/mingw-w64-$arch.cmake") |
  sha256sum | cut -c1-12)
prefix=$cache/$qt_version-$arch-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
source "$repo/scripts/lib/cache-build.sh"
cache_build_wait "$cache/.lock-$arch" "$prefix"

source "$repo/scripts/lib/debian-source.sh"
source_dir=$cache/source/$package_version
source_tree=$(debian_source_fetch qt6-base "$package_version" \
  "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$source_dir") || exit 1

cache_build_folder "$cache/build-$arch" "$cache/failed-$arch"
rm -rf "$prefix"
source "$repo/scripts/lib/progress.sh"
jobs=$(nproc)
# About 35 CPU-minutes of compiling, spread well over the jobs: 4 min at
# 15 jobs, 17 min at 2 (docs/windows.md).
minutes=$(((35 + jobs - 1) / jobs))
[ "$minutes" -ge 4 ] || minutes=4
echo "Building Qt $qt_version for $arch Windows into $prefix (jobs: $jobs)" >&2
start=$SECONDS
progress_run "Configuring Qt for $arch Windows" "about half a minute" "$build/configure.log" \
  cmake -S "$source_tree" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchains/mingw-w64-$arch.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${flags[@]}" || failed configure.log
configured=$SECONDS
progress_run "Building Qt for $arch Windows" "about $minutes min at $jobs jobs" "$build/build.log" \
  cmake --build "$build" --parallel "$jobs" || failed build.log
cmake --install "$build" >/dev/null
echo "Qt for $arch Windows: configure $((configured - start)) s, build and install $((SECONDS - configured)) s" >&2
touch "$prefix/.complete"
# Qt built with other flags for the same target is not used again.
for old in "$cache/$qt_version-$arch"-*; do
  [ "$old" = "$prefix" ] || rm -rf "$old"
done
echo "$prefix"
