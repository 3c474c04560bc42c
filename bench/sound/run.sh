#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Time from the call to the first audible sample at the sink, on PipeWire and
# on PulseAudio (each in a throwaway Debian root, as the sound-server checks
# run), for the voice library and for a plain ALSA client that keeps its
# device open and plays the same samples, phrase by phrase in turn.
#   bench/sound/run.sh [ROUNDS]     default 12 phrases a server
# Builds in build-bench (Release); the table goes to stdout and
# build-bench/sound-table.md, each phrase's figures to
# build-bench/sound-phrases.txt. Needs root.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-12}
build=$PWD/build-bench
source scripts/lib/debian-root.sh
# The board bench in the same build needs its group to configure.
scripts/install-deps.sh test bench >&2

cmake --preset bench >&2
cmake --build "$build" --parallel "$(nproc)" --target sound_latency >&2

pipewire_packages=(pipewire pipewire-bin wireplumber pipewire-pulse pipewire-alsa pulseaudio-utils
  dbus libespeak-ng1 espeak-ng-data)
pulseaudio_packages=(pulseaudio pulseaudio-utils libasound2-plugins libespeak-ng1 espeak-ng-data)

work=$(mktemp -d /tmp/pindoro-sound-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
table=$build/sound-table.md
: >"$build/sound-phrases.txt"
{
  echo "| server | floor, median | library, median | ratio | floor, mean | library, mean | ratio | most added | idle wake-ups in 5 s |"
  echo "|---|---|---|---|---|---|---|---|---|"
} >"$table"
for server in ${PINDORO_SOUND_SERVERS:-pipewire pulseaudio}; do
  root=$work/$server
  packages="${server}_packages[@]"
  debian_root_make "$root" "${!packages}"
  mkdir -p "$root/opt/sound"
  cp "$build"/sound/* tests/sound/server.sh tests/sound/in-root.sh "$root/opt/sound/"
  SOUND_TIME_LIMIT=$((rounds * 4 + 40)) debian_root_run "$root" /usr/bin/env SOUND_SERVER="$server" \
    SOUND_TIME_LIMIT=$((rounds * 4 + 40)) /opt/sound/in-root.sh /opt/sound sound_latency "$rounds" \
    | tee "$work/$server.log" >&2
  n='([0-9.-]+)'
  grep '^SUMMARY' "$work/$server.log" | sed -E \
    "s/SUMMARY floor $n ms, library $n ms \(medians\), ratio $n; means $n and $n ms, ratio $n; most added $n ms; idle wake-ups $n in 5 s/| $server | \1 ms | \2 ms | \3 | \4 ms | \5 ms | \6 | \7 ms | \8 |/" \
    >>"$table"
  grep -E '^(phrase|AFTER)' "$work/$server.log" | sed "s/^/$server /" >>"$build/sound-phrases.txt"
  rm -rf "$root"
done
cat "$table"
