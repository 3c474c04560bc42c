# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Debian's mirror and source packages, for the scripts that build from them.
# The machine's own apt configuration is only read: it is the one source of a
# mirror, and none is made up when it names none. Source it from bash.
#
#   debian_mirror
#       prints the first Debian archive (a URI ending in /debian) that apt
#       is set up with; says so on stderr and fails when there is none.
#   debian_source_fetch PACKAGE VERSION SUITE FOLDER
#       unpacks Debian's source package PACKAGE=VERSION of SUITE into FOLDER
#       (kept there with its .dsc and tarballs), through a sources list,
#       state and cache of FOLDER's own, unless FOLDER holds it already;
#       prints the unpacked source tree.

debian_mirror() {
  local uri
  uri=$(grep -hsE '^[[:space:]]*(URIs:|deb[[:space:]])' /etc/apt/sources.list.d/*.sources \
    /etc/apt/sources.list.d/*.list /etc/apt/sources.list |
    sed -E 's/^[[:space:]]*URIs:[[:space:]]*//; s/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?//' |
    tr ' \t' '\n\n' | grep -m1 -E '^https?://.+/debian/?$' || true)
  if [ -z "$uri" ]; then
    echo "No Debian mirror in this machine's apt configuration (a URI ending in /debian in" >&2
    echo "/etc/apt/sources.list or /etc/apt/sources.list.d): add the one you use, then run this again." >&2
    return 1
  fi
  printf '%s' "$uri"
}

debian_source_fetch() {
  local package=$1 version=$2 suite=$3 folder=$4 mirror
  if [ ! -f "$folder/.complete" ]; then
    mirror=$(debian_mirror) || return 1
    debian_source_download "$package" "$version" "$suite" "$folder" "$mirror" || return 1
  fi
  local tree
  tree=$(find "$folder" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)
  [ -n "$tree" ] || { echo "No source tree of $package in $folder" >&2; return 1; }
  printf '%s' "$tree"
}

debian_source_download() {
  local package=$1 version=$2 suite=$3 folder=$4 mirror=$5
  rm -rf "$folder"
  mkdir -p "$folder/apt/lists/partial" "$folder/apt/cache/archives/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    >"$folder/apt/sources.list"
  local private=(
    -o Dir::Etc::SourceList="$folder/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$folder/apt/lists" -o Dir::Cache="$folder/apt/cache"
    -o APT::Sandbox::User="$(id -un)"
  )
  echo "Fetching Debian's $package $version source into $folder" >&2
  apt-get -q "${private[@]}" update >&2 &&
    (cd "$folder" && apt-get -q "${private[@]}" source "$package=$version" >&2) || return 1
  touch "$folder/.complete"
}
