# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Throwaway Debian 12 roots for tests that must not touch this machine's own
# set-up: a fresh machine for the newcomer's check, sound servers whose ALSA
# glue conflicts with the host's. Source it from bash; needs root.
#
#   debian_root_make DIR [PACKAGE ...]   unpack a minimal bookworm into DIR,
#                                        with PACKAGEs installed
#   debian_root_run [--bind SRC DST | --bind-ro SRC DST]... DIR COMMAND ...
#                                        run COMMAND inside DIR, with proc,
#                                        sys, dev and a private /tmp mounted in
#                                        a mount namespace of its own; each
#                                        host folder or file SRC also shows at
#                                        DST inside (after /tmp, so DST may
#                                        lie under it)
#
# Roots are kept as tarballs in the cache, keyed by suite and package list,
# so only the first run downloads; a root made from one is fresh every time.

source "$(dirname "${BASH_SOURCE[0]}")/progress.sh"
source "$(dirname "${BASH_SOURCE[0]}")/debian-source.sh"

debian_root_cache() {
  printf '%s/debian' "${PINDORO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/pindoro}"
}

debian_root_base_tarball() {
  local cache tarball work mirror
  cache=$(debian_root_cache)
  tarball=$cache/bookworm-minbase.tar
  if [ ! -s "$tarball" ]; then
    mkdir -p "$cache"
    work=$(mktemp -d "$cache/base.XXXXXX")
    mirror=$(debian_mirror) || { rm -rf "$work"; return 1; }
    progress_run "Making a minimal Debian 12 root (once; kept in $cache)" "2 to 5 min" \
      "$work/debootstrap.log" debootstrap --variant=minbase bookworm "$work/root" "$mirror" \
      || { tail -n 20 "$work/debootstrap.log" >&2; rm -rf "$work"; return 1; }
    tar -C "$work/root" -cf "$work/root.tar" . && mv "$work/root.tar" "$tarball"
    rm -rf "$work"
  fi
  printf '%s' "$tarball"
}

debian_root_run() {
  local binds=()
  while [ $# -gt 0 ]; do
    case $1 in
      --bind | --bind-ro) binds+=("$1" "$(realpath "$2")" "$3"); shift 3 ;;
      *) break ;;
    esac
  done
  local dir=$1
  shift
  unshare -m --propagation private -- /bin/bash -c '
    set -e
    dir=$1 nbinds=$2; shift 2
    # The root a mount of its own, so that a root made inside it can again
    # make its mounts private (unshare cannot do that for a plain folder).
    mount --bind "$dir" "$dir"
    mount -t proc proc "$dir/proc"
    mount --rbind /sys "$dir/sys"
    mount --rbind /dev "$dir/dev"
    mount -t tmpfs tmpfs "$dir/tmp"
    # X servers started inside keep their sockets here, apart from those of
    # the host; the abstract sockets they share keep their numbers apart.
    mkdir -m 1777 "$dir/tmp/.X11-unix"
    mount -t tmpfs tmpfs "$dir/run"
    while [ "$nbinds" -gt 0 ]; do
      kind=$1 src=$2 dst=$dir$3; shift 3; nbinds=$((nbinds - 3))
      if [ -d "$src" ]; then mkdir -p "$dst"; else mkdir -p "$(dirname "$dst")"; touch "$dst"; fi
      mount --rbind "$src" "$dst"
      if [ "$kind" = --bind-ro ]; then mount -o remount,bind,ro "$dst"; fi
    done
    cp /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
    exec chroot "$dir" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" "$@"
  ' debian-root "$dir" "${#binds[@]}" "${binds[@]}" "$@"
}

debian_root_make() {
  local dir=$1
  shift
  local base cache key tarball work
  base=$(debian_root_base_tarball) || return 1
  if [ $# -eq 0 ]; then
    mkdir -p "$dir" && tar -C "$dir" -xf "$base"
    return
  fi
  cache=$(debian_root_cache)
  key=$(printf '%s\n' "$@" | sort -u | sha256sum | cut -c1-16)
  tarball=$cache/bookworm-minbase-$key.tar
  if [ ! -s "$tarball" ]; then
    work=$(mktemp -d "$cache/root.XXXXXX")
    tar -C "$work" -xf "$base"
    progress_run "Installing into a Debian 12 root (once; kept in $cache): $*" "1 to 5 min" \
      "$cache/root-$key.log" debian_root_run "$work" /bin/sh -c 'apt-get update -q &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@" &&
      apt-get clean' root-install "$@" \
      || { tail -n 20 "$cache/root-$key.log" >&2; rm -rf "$work"; return 1; }
    tar -C "$work" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
    rm -rf "$work"
  fi
  mkdir -p "$dir" && tar -C "$dir" -xf "$tarball"
}
