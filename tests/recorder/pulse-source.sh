#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND on this machine against a sound server in a throwaway Debian
# 12 root (the sound tests' roots, scripts/lib/debian-root.sh): PulseAudio
# 16.1, or PipeWire 0.3.65 with WirePlumber and pipewire-pulse
# (PULSE_SOURCE_SERVER=pipewire). The server's default sink is a null sink,
# "parent", and its default source that sink's monitor: what is played to
# the sink COMMAND hears from the default input, at the pace of the server's
# clock, as from a microphone. ALSA's default device reaches the server's
# pulse socket through the pulse plug-in of the PulseAudio root, Wine's pulse
# driver through PULSE_SERVER; this machine's sound set-up and the user's
# files are left as they are.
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

kind=${PULSE_SOURCE_SERVER:-pulseaudio}
work=$(mktemp -d "${TMPDIR:-/tmp}/pindoro-pulse-source.XXXXXX")
runtime=$work/runtime
server=
watcher=
cleanup() {
  [ -z "$watcher" ] || kill "$watcher" 2>/dev/null || true
  # shellcheck disable=SC2046 # one process id a line
  [ ! -s "$runtime/all.pids" ] || kill -KILL $(cat "$runtime/all.pids") 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

pulseaudio_packages=(pulseaudio pulseaudio-utils libasound2-plugins libespeak-ng1 espeak-ng-data)
mkdir -p "$runtime/pulse" "$runtime/config/pipewire/pipewire.conf.d" \
  "$runtime/config/wireplumber/bluetooth.lua.d"
chmod 0700 "$runtime" "$runtime/pulse"
case $kind in
  pulseaudio)
    debian_root_make "$work/root" "${pulseaudio_packages[@]}" >/dev/null
    cat >"$runtime/default.pa" <<'PA'
load-module module-native-protocol-unix auth-anonymous=1 socket=/run/pindoro/pulse/native
load-module module-null-sink sink_name=parent format=s16le rate=22050 channels=1 channel_map=mono
set-default-sink parent
set-default-source parent.monitor
PA
    cat >"$runtime/server.sh" <<'SERVER'
pulseaudio --daemonize=no --exit-idle-time=-1 -n -F /run/pindoro/default.pa &
echo $! | tee /run/pindoro/server.pid >>/run/pindoro/all.pids
SERVER
    bus=
    ;;
  pipewire)
    # The sound tests' PipeWire root; ALSA's pulse plug-in from theirs of PulseAudio.
    debian_root_make "$work/root" pipewire pipewire-bin wireplumber pipewire-pulse pipewire-alsa \
      pulseaudio-utils dbus libespeak-ng1 espeak-ng-data >/dev/null
    debian_root_make "$work/plugin-root" "${pulseaudio_packages[@]}" >/dev/null
    # The graph at the recordings' rate, as the PulseAudio sink is: nothing
    # resampled between the parent and the recorder.
    cat >"$runtime/config/pipewire/pipewire.conf.d/parent.conf" <<'PW'
context.properties = {
  default.clock.rate = 22050
  default.clock.allowed-rates = [ 22050 ]
}
context.objects = [
  { factory = adapter
    args = {
      factory.name = support.null-audio-sink
      node.name = parent
      node.description = parent
      media.class = Audio/Sink
      audio.channels = 1
      audio.position = [ MONO ]
      monitor.channel-volumes = true
    }
  }
]
PW
    # Without logind, WirePlumber's bluetooth monitor makes it quit.
    cat >"$runtime/config/wireplumber/bluetooth.lua.d/80-headless.lua" <<'LUA'
bluez_monitor.enabled = false
bluez_monitor.properties["with-logind"] = false
LUA
    cat >"$runtime/server.sh" <<'SERVER'
# WirePlumber gives up at once on a daemon not yet listening.
pipewire &
echo $! >>/run/pindoro/all.pids
for _ in $(seq 400); do
  pw-cli info 0 >/dev/null 2>&1 && break
  sleep 0.05
done
for program in wireplumber pipewire-pulse; do
  "$program" &
  echo $! >>/run/pindoro/all.pids
done
# The server of the pulse protocol, which the recorder talks to.
echo $! >/run/pindoro/server.pid
SERVER
    bus="dbus-run-session --"
    ;;
  *) echo "pulse-source.sh: PULSE_SOURCE_SERVER is pulseaudio or pipewire" >&2; exit 2 ;;
esac
# The server as an ordinary user of the root (neither runs as root), its
# runtime folder this one's, where its socket is; ready once the null sink
# and its monitor are the defaults (WirePlumber takes a moment to allow it).
cat >>"$runtime/server.sh" <<'SERVER'
for _ in $(seq 400); do
  pactl set-default-sink parent 2>/dev/null && pactl set-default-source parent.monitor 2>/dev/null &&
    [ "$(pactl get-default-source 2>/dev/null)" = parent.monitor ] && break
  sleep 0.05
done
: >/run/pindoro/ready
wait
SERVER
debian_root_run --bind "$runtime" /run/pindoro "$work/root" /bin/bash -c '
  useradd -u 4711 tester && chown -R tester /run/pindoro
  exec setpriv --reuid=tester --regid=tester --init-groups --reset-env -- /usr/bin/env \
    HOME=/run/pindoro XDG_RUNTIME_DIR=/run/pindoro XDG_CONFIG_HOME=/run/pindoro/config \
    PATH=/usr/bin:/bin $1 /bin/bash /run/pindoro/server.sh' server "$bus" \
  >"$work/server.log" 2>&1 </dev/null &
for _ in $(seq 600); do
  [ -e "$runtime/ready" ] && break
  sleep 0.05
done
[ -e "$runtime/ready" ] || { echo "pulse-source.sh: no $kind; its log:" >&2; cat "$work/server.log" >&2; exit 1; }

plugin=$work/root/usr/lib/x86_64-linux-gnu/alsa-lib/libasound_module_pcm_pulse.so
[ "$kind" = pulseaudio ] || plugin=${plugin/\/root\//\/plugin-root\/}
cat >"$work/asound.conf" <<ALSA
pcm_type.pulse { lib "$plugin" }
pcm.!default { type pulse }
ALSA
cat >"$work/client.conf" <<CLIENT
autospawn = no
cookie-file = $work/cookie
CLIENT
export PULSE_SERVER=unix:$runtime/pulse/native PULSE_CLIENTCONFIG=$work/client.conf
export ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$work/asound.conf
export PULSE_SOURCE_SIGNALS=$work/signals
mkdir "$PULSE_SOURCE_SIGNALS"
server=$(cat "$runtime/server.pid")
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
