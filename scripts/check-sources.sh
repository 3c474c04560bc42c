#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the tracked source tree itself, one line each; the last line is
# "sources: N passed, N failed[, N skipped]".
#   licences   every file states its copyright and licence (reuse lint)
#   hosts      no script names a host of its own to fetch from: packages
#              come from the machine's apt configuration, the project's own
#              addresses are under .example
#   format     every C++ file as clang-format (.clang-format) writes it
#   shell      shellcheck finds no warning in the scripts
#   includes   the folders include one way: app, then board, then voice,
#              keep_in and platform; keep_in only platform; big5 nothing;
#              govcapi only platform and big5; the recorder board, govcapi,
#              platform and big5, and nothing it
#   tidy       clang-tidy (.clang-tidy) finds nothing in the program's, the
#              recorder's and the voice library's code (configures
#              build-test for its compile_commands.json)
# Outside a git work tree (an unpacked source archive) there is no list of
# tracked files, and all are skipped.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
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

# What each code folder may include besides itself.
declare -A may_include=(
  [app]="board voice keep_in platform big5"
  [board]="voice keep_in platform big5"
  [keep_in]="platform"
  [voice]="platform"
  [platform]=""
  [big5]=""
  [govcapi]="platform big5"
  [recorder]="board govcapi platform big5"
)

# Includes of "FOLDER/..." that go against may_include, with their lines.
wrong_includes() {
  local folder other
  for folder in "${!may_include[@]}"; do
    for other in "${!may_include[@]}"; do
      [ "$other" = "$folder" ] && continue
      case " ${may_include[$folder]} " in *" $other "*) continue ;; esac
      git ls-files -z "$folder/" | xargs -0 -r grep -nHE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"$other/" || true
    done
  done
}

# The program's and the voice library's sources in the build's compile commands.
tidy_sources() {
  python3 - "$1" <<'PY'
import json, os, sys
root = os.getcwd() + "/"
folders = ("app/", "board/", "voice/", "keep_in/", "platform/", "govcapi/", "recorder/")
files = {e["file"] for e in json.load(open(sys.argv[1]))}
for f in sorted(files):
    rel = os.path.relpath(f, root)
    if rel.startswith(folders):
        print(f)
PY
}

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  for check in licences hosts format shell includes tidy; do
    result $check 77 "not a git work tree"
  done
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
  if out=$(git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror 2>&1); then
    result format 0
  else
    result format 1 "$out"
  fi
  if out=$(git ls-files -z 'scripts/' '.ci/' | xargs -0 shellcheck -S warning -x -f gcc 2>&1); then
    result shell 0
  else
    result shell 1 "$out"
  fi
  hits=$(wrong_includes)
  if [ -n "$hits" ]; then
    result includes 1 "$hits"
  else
    result includes 0
  fi
  if ! out=$(cmake --preset test 2>&1); then
    result tidy 1 "$out"
  elif out=$(tidy_sources build-test/compile_commands.json |
    xargs -r -P "$(nproc)" -n 4 clang-tidy -p build-test --quiet --extra-arg=-Wno-unknown-warning-option 2>&1); then
    result tidy 0
  else
    result tidy 1 "$(grep -E 'error:|warning:' <<<"$out")"
  fi
fi

line="sources: $passed passed, $failed failed"
[ "$skipped" -eq 0 ] || line+=", $skipped skipped"
echo "$line"
[ "$failed" -eq 0 ]
