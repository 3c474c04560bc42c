#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The voice library against real sound servers: PipeWire 0.3.65 (with
# WirePlumber, pipewire-pulse and pipewire-alsa) and PulseAudio 16.1, each in
# a throwaway Debian 12 root, so this machine's own ALSA default stays as it
# is. The roots are made once and cached (scripts/lib/debian-root.sh); the
# programs under test are built here and copied in. Then the recorder, run
# here, records from each server's source (tests/recorder/pulse-source.sh).
#   run-sound-tests.sh [BUILD_DIR]   (default build-test; build-NAME is configured from
#                                    preset NAME if missing)
# Ends with "sound: N passed, N failed"; needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
source scripts/lib/debian-root.sh

read -ra scenarios <<<"${PINDORO_SOUND_SCENARIOS:-heard stop restart late-start frozen}"
read -ra servers <<<"${PINDORO_SOUND_SERVERS:-pipewire pulseaudio}"
# shellcheck disable=SC2034 # both read through "${server}_packages" below
pipewire_packages=(pipewire pipewire-bin wireplumber pipewire-pulse pipewire-alsa pulseaudio-utils
  dbus libespeak-ng1 espeak-ng-data)
# shellcheck disable=SC2034
pulseaudio_packages=(pulseaudio pulseaudio-utils libasound2-plugins libespeak-ng1 espeak-ng-data)

[ -f "$build/CMakeCache.txt" ] || cmake --preset "${build#build-}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target sound_check recorder_server_test >/dev/null

work=$(mktemp -d /tmp/pindoro-sound.XXXXXX)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
for server in "${servers[@]}"; do
  started=$SECONDS
  root=$work/$server
  packages="${server}_packages[@]"
  if ! debian_root_make "$root" "${!packages}"; then
    echo "sound: no $server root"
    failed=$((failed + ${#scenarios[@]}))
    continue
  fi
  mkdir -p "$root/opt/sound"
  cp -r "$build"/sound/* tests/sound/server.sh tests/sound/in-root.sh "$root/opt/sound/"
  SOUND_SERVER=$server debian_root_run "$root" /usr/bin/env SOUND_SERVER="$server" ${SOUND_CHECK_DEBUG:+SOUND_CHECK_DEBUG=1} \
    /opt/sound/in-root.sh /opt/sound sound_check "${scenarios[@]}" | tee "$work/$server.log"
  # A scenario that printed no PASS line failed, whatever it printed.
  ok=$(grep -c '^PASS ' "$work/$server.log" || true)
  passed=$((passed + ok))
  failed=$((failed + ${#scenarios[@]} - ok))
  echo "$server: $ok of ${#scenarios[@]} scenarios passed in $((SECONDS - started)) s"
  rm -rf "$root"
done
# The recorder on this machine, recording from each server's source in its
# root through the server's socket; the server frozen and killed under a take.
for server in "${servers[@]}"; do
  if PULSE_SOURCE_SERVER=$server QT_QPA_PLATFORM=offscreen timeout -k 5 180 \
    tests/recorder/pulse-source.sh "$build/tests/recorder_server_test" >"$work/recorder.log" 2>&1; then
    passed=$((passed + 1))
    echo "recorder from a $server source: passed"
  else
    failed=$((failed + 1))
    tail -n 30 "$work/recorder.log"
    echo "recorder from a $server source: failed"
  fi
done
echo "sound: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
