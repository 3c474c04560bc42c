#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from this tree: build-deb/pindoro_<version>_<arch>.deb
# Install it with: sudo apt-get install ./build-deb/pindoro_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh packaging
cmake --preset release
cmake --build build-deb --parallel "$(nproc)"
cpack --config build-deb/CPackConfig.cmake -G DEB -B build-deb
ls build-deb/pindoro_*.deb
