#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the board for Windows (scripts/build-windows.sh --tests) and runs its
# tests under Wine with ctest: the unit and voice tests, the voice places, the
# input methods in a code-page-950 locale, pindoro.exe end to end on Xvfb, the
# setup program, and the board's own voice heard through Wine's ALSA driver.
# Each test has a Wine prefix of its own, cloned from one made here, in a
# temporary folder; nothing of the user's is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh --tests

template=$(mktemp -d "${TMPDIR:-/tmp}/pindoro-wine-template.XXXXXX")
trap 'rm -rf "$template"' EXIT
tests/windows/wine-prefix.sh "$template/prefix"

# A program that cannot start under Wine may wait in a message box for a
# click: no test gets more than five minutes.
PINDORO_WINE_TEMPLATE=$template/prefix \
  ctest --test-dir build-windows --output-on-failure --parallel "$(nproc)" --timeout 300
