# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the scripts that build into the shared cache (Qt and espeak-ng for
# Windows) do around their build. Source it from bash.
#
#   cache_build_wait LOCK PREFIX
#       takes LOCK, held until the script ends. Two builds at once (a test
#       run and a check sharing the cache) would remove each other's files:
#       the second waits, then prints PREFIX and exits 0 when the first one
#       has finished it (PREFIX/.complete).
#   cache_build_folder TEMPLATE SAVED
#       sets build to a new folder TEMPLATE.XXXXXX, removed on exit; then
#       `failed LOG` keeps $build/LOG as SAVED-LOG, shows its errors and
#       exits 1.
# shellcheck disable=SC2034 # for the script that sources this
build=
cache_build_saved=

cache_build_wait() {
  mkdir -p "$(dirname "$1")"
  exec 9>"$1"
  flock 9
  if [ -f "$2/.complete" ]; then
    echo "$2"
    exit 0
  fi
}

cache_build_folder() {
  build=$(mktemp -d "$1.XXXXXX")
  cache_build_saved=$2
  trap 'rm -rf "$build"' EXIT
}

failed() {
  cp "$build/$1" "$cache_build_saved-$1"
  grep -m10 -B3 -A3 -E 'error:|FAILED:|CMake Error' "$build/$1" >&2 || tail -n 40 "$build/$1" >&2
  echo "$(basename "$0"): see $cache_build_saved-$1" >&2
  exit 1
}
