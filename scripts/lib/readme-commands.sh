# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Reads the commands a README shows, so that a check can run each of them as
# written. Source it from bash.
#
#   readme_blocks FILE [NAME]  (NAME, for messages: FILE unless given)
#                          adds every code block of FILE, in order, to the
#                          arrays block_kind, block_args and block_text
#   readme_inline FILE     prints every inline `code` span outside the
#                          blocks, one a line
#
# Every code block (indented four or more spaces after a blank line, or
# fenced with ```) must follow a marker line, an HTML comment that renders as
# nothing:
#   <!-- fresh-machine: run [from ~] [mark|same] -->
#        run the block as written, from the project folder (or from the home
#        folder); "mark" records the machine's files before it, "same" checks
#        after it that they are as at the last mark
#   <!-- fresh-machine: board -->   the block starts the board: wait for its
#                                   window, then close it with Alt+F4
#   <!-- fresh-machine: file -->    the block is a file's contents, no command
#   <!-- fresh-machine: skip REASON -->   not run, for the reason given
# A block without a marker is an error: its command would go unchecked.

block_kind=()
block_args=()
block_text=()
readme_errors=()
readme_file=

readme_dedent() {
  awk '{ lines[NR] = $0; if ($0 ~ /[^ ]/) { match($0, /^ */); if (min == "" || RLENGTH < min) min = RLENGTH } }
       END { last = NR; while (last > 0 && lines[last] !~ /[^ ]/) last--
             for (i = 1; i <= last; i++) print substr(lines[i], min + 1) }'
}

readme_add_block() {
  local marker=$1 text=$2 line=$3 kind args
  text=$(readme_dedent <<<"$text")
  if [ -z "$marker" ]; then
    readme_errors+=("$readme_file line $line: a code block with no <!-- fresh-machine: ... --> marker: $(head -n 1 <<<"$text")")
    return
  fi
  kind=${marker%% *}
  args=
  [ "$kind" = "$marker" ] || args=${marker#* }
  case $kind in
    run | board | file | skip) ;;
    *) readme_errors+=("$readme_file line $line: unknown marker kind '$kind'") ;;
  esac
  block_kind+=("$kind")
  block_args+=("$args")
  block_text+=("$text")
}

readme_blocks() {
  local file=$1 line n=0 marker='' text='' state=prose blank=1 start=0
  readme_file=${2:-$file}
  while IFS= read -r line || [ -n "$line" ]; do
    n=$((n + 1))
    case $state in
      fence)
        if [[ $line =~ ^[[:space:]]*\`\`\` ]]; then
          readme_add_block "$marker" "$text" "$start"
          marker='' state=prose blank=0
        else
          text+=$line$'\n'
        fi
        continue
        ;;
      indent)
        if [[ $line == "    "* ]] || [[ -z ${line//[[:space:]]/} ]]; then
          text+=$line$'\n'
          continue
        fi
        readme_add_block "$marker" "$text" "$start"
        marker='' state=prose
        ;;
    esac
    if [[ $line =~ ^[[:space:]]*\<!--\ fresh-machine:\ (.*[^ ])\ *--\>$ ]]; then
      marker=${BASH_REMATCH[1]}
    elif [[ $line =~ ^[[:space:]]*\`\`\` ]]; then
      state=fence text='' start=$n
    elif [ "$blank" -eq 1 ] && [[ $line == "    "* ]] && [[ ${line// /} != [-*+]* ]]; then
      state=indent text=$line$'\n' start=$n
    fi
    if [[ -z ${line//[[:space:]]/} ]]; then blank=1; else blank=0; fi
  done <"$file"
  [ "$state" = prose ] || readme_add_block "$marker" "$text" "$start"
}

readme_inline() {
  awk '/^[[:space:]]*```/ { fence = !fence; next }
       fence { next }
       /^    / && blank { block = 1 }
       !/^    / && /[^[:space:]]/ { block = 0 }
       { blank = ($0 !~ /[^[:space:]]/) }
       block { next }
       { line = $0
         while (match(line, /`[^`]+`/)) { print substr(line, RSTART + 1, RLENGTH - 2); line = substr(line, RSTART + RLENGTH) } }' "$1"
}
