#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the committed icon files from pindoro.svg. Only needed after the SVG
# changes; the build uses the committed files, so it needs neither tool.
#   needs: rsvg-convert (librsvg2-bin), convert (imagemagick)
set -euo pipefail
cd "$(dirname "$0")"
sizes=(16 32 48 64 128 256)
pngs=()
for s in "${sizes[@]}"; do
  rsvg-convert -w "$s" -h "$s" pindoro.svg -o "icons/pindoro-$s.png"
  # No time stamps or comments, so an unchanged SVG renders byte for byte the same.
  convert "icons/pindoro-$s.png" -strip -define png:exclude-chunks=date,time "icons/pindoro-$s.png"
  pngs+=("icons/pindoro-$s.png")
done
# Windows takes the icon from the executable's resources, in one .ico.
convert "${pngs[@]}" pindoro.ico
