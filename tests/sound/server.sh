#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the sound server of this root as the calling user, in its own
# XDG_RUNTIME_DIR, with a null sink "probe" as the default sink.
#   server.sh start|kill|freeze|thaw|stop
# SOUND_SERVER is pulseaudio or pipewire (with WirePlumber and pipewire-pulse).
# SOUND_SERVER_READY names a file that exists from the end of a start to the
# next kill or stop: the recorder connects only then.
set -euo pipefail
pids=$XDG_RUNTIME_DIR/server.pids
log=$XDG_RUNTIME_DIR/server.log
ready_mark=${SOUND_SERVER_READY:-$XDG_RUNTIME_DIR/server.ready}

# Up to 20 s: three servers starting at once on a busy two-core machine can
# take several seconds.
ready() {
  for _ in $(seq 400); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "server.sh: $SOUND_SERVER did not answer within 20 s; its log:" >&2
  tail -n 20 "$log" >&2
  return 1
}

pipewire_ready() {
  for _ in $(seq 400); do
    pw-cli info 0 >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "server.sh: pipewire did not answer within 20 s; its log:" >&2
  tail -n 20 "$log" >&2
  return 1
}

start() {
  : >"$pids"
  # Made before any server starts: pactl's first tries below make it too, and
  # pipewire-pulse gives up when the folder appears between its look and its
  # mkdir.
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR/pulse"
  case $SOUND_SERVER in
    pulseaudio)
      cat >"$XDG_RUNTIME_DIR/default.pa" <<'PA'
load-module module-native-protocol-unix
load-module module-null-sink sink_name=probe
set-default-sink probe
PA
      pulseaudio --daemonize=no --exit-idle-time=-1 -n -F "$XDG_RUNTIME_DIR/default.pa" \
        >>"$log" 2>&1 </dev/null &
      echo $! >>"$pids"
      ready
      ;;
    pipewire)
      # The daemon makes the sink itself, before any client can reach it.
      conf=${XDG_CONFIG_HOME:-$HOME/.config}/pipewire/pipewire.conf.d
      mkdir -p "$conf"
      cat >"$conf/probe.conf" <<'PW'
context.objects = [
  { factory = adapter
    args = {
      factory.name = support.null-audio-sink
      node.name = probe
      node.description = probe
      media.class = Audio/Sink
      audio.position = [ FL FR ]
      monitor.channel-volumes = true
    }
  }
]
PW
      # WirePlumber gives up at once on a daemon not yet listening.
      pipewire >>"$log" 2>&1 </dev/null &
      echo $! >>"$pids"
      pipewire_ready || return 1
      for program in wireplumber pipewire-pulse; do
        "$program" >>"$log" 2>&1 </dev/null &
        echo $! >>"$pids"
      done
      ready
      # The default is WirePlumber's to keep: until it is up, setting one is
      # "Not supported", and it takes the new one a moment later.
      for _ in $(seq 200); do
        pactl set-default-sink probe 2>/dev/null &&
          [ "$(pactl get-default-sink 2>/dev/null)" = probe ] && return 0
        sleep 0.05
      done
      echo "server.sh: the default sink is not probe after 10 s" >&2
      return 1
      ;;
  esac
}

signal_all() {
  [ -s "$pids" ] || return 0
  # shellcheck disable=SC2046
  kill "-$1" $(cat "$pids") 2>/dev/null || true
}

gone() {
  for _ in $(seq 100); do
    local alive=0
    for pid in $(cat "$pids"); do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ $alive = 0 ] && return 0
    sleep 0.05
  done
  return 1
}

case $1 in
  start) start && : >"$ready_mark" ;;
  kill) rm -f "$ready_mark"; signal_all KILL; gone; : >"$pids" ;;
  freeze) signal_all STOP ;;
  thaw) signal_all CONT ;;
  stop)
    rm -f "$ready_mark"
    signal_all CONT
    signal_all TERM
    gone || signal_all KILL
    : >"$pids"
    ;;
esac
