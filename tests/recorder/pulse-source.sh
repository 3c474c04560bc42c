#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND on this machine against a PulseAudio server in a throwaway
# Debian 12 root (the sound tests' root, scripts/lib/debian-root.sh). The
# server's default sink is a null sink, "parent", and its default source that
# sink's monitor: what COMMAND plays to the default device it hears back from
# the default input, at the pace of the server's clock, as from a microphone.
# ALSA's default device reaches the server through the root's own pulse
# plug-in, Wine's pulse driver through PULSE_SERVER; this machine's sound
# set-up and the user's files are left as they are.
# A file made in the folder $PULSE_SOURCE_SIGNALS is taken and goes: one named
# after a signal (KILL, STOP, CONT) sends it to the server (the device goes
# away or stops answering under a recording); one named PLAY holds raw
# samples (16-bit, mono, 22050 Hz), which are played to the sink from here
# (pulse_play.py): a parent speaking. Names with a dot are files being written.
#   pulse-source.sh COMMAND [ARGS...]
# Exits with COMMAND's status; 77 (skipped) when not root, which the root needs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" = 0 ] || { echo "pulse-source.sh: needs root (a Debian root for the server)" >&2; exit 77; }
source "$here/../../scripts/lib/debian-root.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/pindoro-pulse-source.XXXXXX")
runtime=$work/runtime
server=
watcher=
cleanup() {
  [ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true
  [ -n "$server" ] || server=$(cat "$runtime/pulse/pid" 2>/dev/null || true)
  [ -z "$server" ] || kill -KILL "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

debian_root_make "$work/root" pulseaudio pulseaudio-utils libasound2-plugins libespeak-ng1 \
  espeak-ng-data >/dev/null
mkdir -p "$runtime/pulse" && chmod 0700 "$runtime" "$runtime/pulse"
cat >"$runtime/default.pa" <<'PA'
load-module module-native-protocol-unix auth-anonymous=1 socket=/run/pindoro/native
load-module module-null-sink sink_name=parent format=s16le rate=22050 channels=1 channel_map=mono
set-default-sink parent
set-default-source parent.monitor
PA
# The server as an ordinary user of the root (PulseAudio will not run as
# root), its runtime folder this one's, where its socket and process id are.
debian_root_run --bind "$runtime" /run/pindoro "$work/root" /bin/bash -c '
  useradd -u 4711 tester && chown -R tester /run/pindoro
  exec setpriv --reuid=tester --regid=tester --init-groups --reset-env -- /usr/bin/env \
    HOME=/run/pindoro XDG_RUNTIME_DIR=/run/pindoro pulseaudio --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=yes -n -F /run/pindoro/default.pa' \
  >"$work/server.log" 2>&1 </dev/null &
for _ in $(seq 400); do
  [ -S "$runtime/native" ] && [ -s "$runtime/pulse/pid" ] && break
  sleep 0.05
done
[ -S "$runtime/native" ] || { echo "pulse-source.sh: no server; its log:" >&2; cat "$work/server.log" >&2; exit 1; }

plugin=$work/root/usr/lib/x86_64-linux-gnu/alsa-lib/libasound_module_pcm_pulse.so
cat >"$work/asound.conf" <<ALSA
pcm_type.pulse { lib "$plugin" }
pcm.!default { type pulse }
ALSA
cat >"$work/client.conf" <<CLIENT
autospawn = no
cookie-file = $work/cookie
CLIENT
export PULSE_SERVER=unix:$runtime/native PULSE_CLIENTCONFIG=$work/client.conf
export ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$work/asound.conf
export PULSE_SOURCE_SIGNALS=$work/signals
mkdir "$PULSE_SOURCE_SIGNALS"
server=$(cat "$runtime/pulse/pid")
(
  while sleep 0.05; do
    for request in "$PULSE_SOURCE_SIGNALS"/*; do
      name=${request##*/}
      if [ ! -e "$request" ] || [[ $name == *.* ]]; then continue; fi
      if [ "$name" = PLAY ]; then
        said=$(mktemp "$work/said.XXXXXX")
        mv -f "$request" "$said"
        /usr/bin/python3 "$here/pulse_play.py" "$said" &
      else
        kill "-$name" "$server" 2>/dev/null || true
        rm -f "$request"
      fi
    done
  done
) &
watcher=$!

status=0
"$@" || status=$?
exit "$status"
