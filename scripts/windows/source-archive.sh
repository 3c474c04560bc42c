#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# The corresponding source of what the setup program ships, as one tar:
#   pindoro-<version>/            our tree at the commit built (git archive)
#   debian-source/<package>/      the Debian source packages (.dsc, .orig and
#                                 .debian tarballs) Qt for Windows and, where
#                                 the Windows voice has one, espeak-ng were
#                                 built from
#   REBUILD.txt                   how to build it all again
# Run by the Windows build (packaging/windows/CMakeLists.txt):
#   source-archive.sh OUT.tar SOURCE_TREE VERSION QT_SOURCE_PACKAGE [ESPEAK_SOURCE_PACKAGE...]
set -euo pipefail
out=$1 tree=$2 version=$3
shift 3
work=$(mktemp -d "$(dirname "$out")/.source-archive.XXXXXX")
trap 'rm -rf "$work"' EXIT
top=pindoro-$version
# Unpacked, nothing is writable by the group: the voice library trusts a
# shared folder of recordings only below folders nobody else can change.

if git -C "$tree" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  commit=$(git -C "$tree" rev-parse HEAD)
  git -C "$tree" -c tar.umask=0022 archive --format=tar --prefix="$top/" -o "$work/tree.tar" HEAD
  described="the commit $commit"
  if [ -n "$(git -C "$tree" status --porcelain --untracked-files=no)" ]; then
    echo "source-archive.sh: the work tree has changes not committed; the archive holds $commit without them" >&2
    described+=" (the build had changes not yet committed, which this archive lacks)"
  fi
else
  # Built from an unpacked source archive: that tree again, without builds.
  tar -C "$(dirname "$tree")" --exclude="$(basename "$tree")/build*" --exclude=__pycache__ \
    --mode=go-w --transform="s|^$(basename "$tree")|$top|" \
    -cf "$work/tree.tar" "$(basename "$tree")"
  described="the source tree it was built from"
fi

mkdir -p "$work/add/debian-source"
packages=()
for folder in "$@"; do
  mapfile -t dsc < <(find "$folder" -maxdepth 1 -name '*.dsc')
  [ ${#dsc[@]} -eq 1 ] || { echo "source-archive.sh: no one .dsc in $folder" >&2; exit 1; }
  name=$(basename "${dsc[0]}" .dsc)
  mkdir "$work/add/debian-source/$name"
  # The .dsc names its tarballs; exactly those go in.
  for file in "$(basename "${dsc[0]}")" $(awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f { print $3 }' "${dsc[0]}"); do
    cp "$folder/$file" "$work/add/debian-source/$name/"
  done
  packages+=("$name")
done

{
  printf 'Pindoro %s: the corresponding source of its Windows setup program\n\n' "$version"
  printf '%s/ is the project'\''s tree at %s.\n' "$top" "$described"
  printf 'debian-source/ holds the Debian source packages built into the program:\n'
  printf '  %s\n' "${packages[@]}"
  cat <<EOF

To build the same setup program again, on Debian 12 (bookworm, amd64):

  cd $top
  scripts/build-windows.sh

It installs the Debian packages it needs and builds Qt for Windows from the
qt6-base source package (scripts/windows/build-qt.sh), which it fetches
with apt-get source into ~/.cache/pindoro/qt-windows/source/<version>/ unless
it finds it there. To build from the packages in this archive instead, unpack
each where the scripts look for it first, e.g. for Qt:

  v=\$(dpkg-query -W -f='\${Version}' qt6-base-dev)
  mkdir -p ~/.cache/pindoro/qt-windows/source/\$v && cd ~/.cache/pindoro/qt-windows/source/\$v
  cp <this archive>/debian-source/qt6-base_*/* . && dpkg-source -x qt6-base_*.dsc && touch .complete

The result is build-windows/pindoro-setup-$version.exe, with this archive
made again beside it. docs/windows.md in the tree describes the build.
EOF
} | sed 's/$/\r/' >"$work/add/REBUILD.txt"

tar -C "$work/add" --owner=0 --group=0 --numeric-owner --mode=go-w -rf "$work/tree.tar" REBUILD.txt debian-source
mv "$work/tree.tar" "$out"
