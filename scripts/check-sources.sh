#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the tracked source tree itself, one line each; the last line is
# "sources: N passed, N failed[, N skipped]".
#   licences   every file states its copyright and licence (reuse lint)
#   hosts      no script names a host of its own to fetch from: packages
#              come from the machine's apt configuration, the project's own
#              addresses are under .example
# Outside a git work tree (an unpacked source archive) there is no list of
# tracked files, and both are skipped.
set -uo pipefail
cd "$(dirname "$0")/.."
passed=0 failed=0 skipped=0
result() { # NAME STATUS(0 pass, 1 fail, 77 skip) [DETAIL]
  case $2 in
    0) passed=$((passed + 1)); echo "ok: $1" ;;
    77) skipped=$((skipped + 1)); echo "skip: $1: ${3:-}" ;;
    *) failed=$((failed + 1)); printf 'FAIL: %s\n%s\n' "$1" "${3:-}" ;;
  esac
}

# Scripts: by their ending, or by a #! on their first line.
tracked_scripts() {
  git ls-files -z | while IFS= read -r -d '' f; do
    case $f in
      *.sh | *.py | *.cmake | *.nsi | *.nsh | CMakeLists.txt | */CMakeLists.txt) printf '%s\n' "$f" ;;
      *.*) ;;
      *) [ -f "$f" ] && head -c 2 "$f" | grep -q '^#!' && printf '%s\n' "$f" ;;
    esac
  done
}

# Web addresses whose host is not ours, and bare host names, with their lines.
named_hosts() {
  local f
  while IFS= read -r f; do
    grep -nHoE '[a-z][a-z0-9+.-]*://[^/[:space:]"'\''$]+' "$f" | grep -vE '://[^/]*\.example$|://localhost$'
    grep -nHoE '(^|[^a-z0-9./:-])([a-z0-9-]+\.)+(org|net|com|edu)\b' "$f"
  done
}

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  result licences 77 "not a git work tree"
  result hosts 77 "not a git work tree"
else
  if out=$(reuse lint 2>&1); then
    result licences 0
  else
    result licences 1 "$out"
  fi
  hits=$(tracked_scripts | named_hosts)
  if [ -n "$hits" ]; then
    result hosts 1 "$hits"
  else
    result hosts 0
  fi
fi

line="sources: $passed passed, $failed failed"
[ "$skipped" -eq 0 ] || line+=", $skipped skipped"
echo "$line"
[ "$failed" -eq 0 ]
