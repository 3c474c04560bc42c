#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the board for 32-bit Windows here on Debian, with mingw-w64:
#   build-windows/pindoro.exe with its Qt DLLs, plug-ins and runtime beside it,
#     and its voice: govcapi.dll with espeak-ng-data\ and licenses\espeak-ng\
#   build-windows/pindoro-setup-<version>.exe, its setup program
# Qt for Windows is built once from Debian's own source of the host's Qt and
# kept in the cache (scripts/windows/build-qt.sh), as is espeak-ng, from
# Debian's source of 1.52 (scripts/windows/build-espeak.sh).
#   scripts/build-windows.sh [--tests]    --tests: the Wine tests too
set -euo pipefail
cd "$(dirname "$0")/.."
testing=OFF
[ "${1:-}" = --tests ] && testing=ON

scripts/install-deps.sh windows
arch=i686
qt=$(scripts/windows/build-qt.sh "$arch")
espeak=$(scripts/windows/build-espeak.sh)
build="build-windows"

# A build folder made with another Qt is configured afresh: CMake would keep
# finding the Qt it found first.
fresh=()
if [ -f "$build/CMakeCache.txt" ] &&
  ! grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" "$build/CMakeCache.txt"; then
  fresh=(--fresh)
fi
# Qt's place is known only once it is built: it is given on top of the preset.
cmake --preset windows "${fresh[@]}" -DPINDORO_WINDOWS_QT="$qt" -DCMAKE_PREFIX_PATH="$qt" \
  -DPINDORO_WINDOWS_ESPEAK="$espeak" -DBUILD_TESTING="$testing" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
echo "Built $build/pindoro.exe and $build/pindoro-setup-$(sed -n 's/^project(Pindoro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt).exe"
