#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the README on a fresh machine: a minimal Debian 12 (debootstrap
# minbase, kept in the cache and unpacked anew each time), where it does what
# a newcomer does, in the README's order and as written:
#   - gets the source (the README's `git clone`, its address pointed at this
#     repository's last commit);
#   - runs every command block the README marks, then those of the pages in
#     docs/ (see scripts/lib/readme-commands.sh):
#     the board command brings the board up on an Xvfb of this machine, shared
#     through its X socket, and its window must cover the screen and close on
#     Alt+F4; the test command runs everything; the .deb is built, installed
#     with apt, started from the PATH and removed, leaving the machine's files
#     as they were;
#   - runs the inline ctest, nm and readelf commands the README shows, and
#     checks that the scripts it names exist.
# Before that, as a user with no sudo, the dependency installer must name the
# apt-get command to run as root.
# The caches folder (Debian roots, Qt for Windows) and apt's downloaded
# archives are shared with the fresh root, so nothing is built or fetched twice.
# Needs root. Prints step times and the sizes measured, and ends with
# "fresh-machine: N passed, N failed".
#   check-fresh-machine.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "check-fresh-machine.sh makes and enters a Debian root: run it as root (sudo $0)" >&2
  exit 1
fi
scripts/install-deps.sh check
source scripts/lib/debian-root.sh
source scripts/lib/readme-commands.sh
source scripts/lib/xvfb.sh

started=$SECONDS
cache=$(dirname "$(debian_root_cache)")
archives=$cache/apt-archives/bookworm-$(dpkg --print-architecture)
mkdir -p "$archives/partial"
work=$(realpath "$(mktemp -d "${TMPDIR:-/var/tmp}/pindoro-fresh.XXXXXX")")
root=$work/root
logs=$work/logs
mkdir -p "$logs"
xvfb_pid=
launcher=
passed=0
failed=0
timing=()

# Every process still running inside the root is one this check started.
stop_root_processes() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null || true
  done
}
cleanup() {
  local pid
  for pid in $launcher $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -d "$root" ] && stop_root_processes
  if [ -n "${PINDORO_KEEP_FRESH:-}" ]; then
    echo "kept: $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

finish() {
  echo
  printf '%s\n' "${timing[@]}"
  echo "total: $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
  echo "fresh-machine: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}
# give_up STEP MESSAGE: the step failed; later steps need it, so stop here.
give_up() {
  failed=$((failed + 1))
  echo "FAIL: $1: $2" >&2
  finish
}
pass() {
  passed=$((passed + 1))
  timing+=("$(printf '%5d s  %s' "$2" "$1")")
}

# The README and the source as of the last commit.
git diff --quiet HEAD -- || echo "note: uncommitted changes are not part of the check; it clones the last commit"
git init -q --bare "$work/pindoro.git"
git push -q "$work/pindoro.git" HEAD:refs/heads/main
git --git-dir="$work/pindoro.git" symbolic-ref HEAD refs/heads/main
git show HEAD:README.md >"$work/README.md"
readme_blocks "$work/README.md" README.md
# Then the developers' pages, whose commands a newcomer runs after the README's.
mkdir -p "$work/docs"
for page in $(git ls-tree --name-only HEAD docs/ | grep '\.md$'); do
  git show "HEAD:$page" >"$work/$page"
  readme_blocks "$work/$page" "$page"
done
if [ ${#readme_errors[@]} -gt 0 ]; then
  printf '%s\n' "${readme_errors[@]}" >&2
  give_up README "every command block needs a marker saying how the check treats it"
fi
# The address the README clones from, served by the copy of this repository.
clone_url=$(grep -ho 'git clone [^ ]*' "$work/README.md" | head -n 1 | cut -d' ' -f3)
[ -n "$clone_url" ] || give_up README "it shows no git clone command"

debian_root_make "$root"
# A minimal root has no user yet, and does not know this machine's name
# (which it shares), so sudo would complain.
chroot "$root" useradd -m newcomer
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"

xvfb_start "$work" 1280x1024 || give_up Xvfb "did not start: $(cat "$work/xvfb.log")"

binds=(--bind "$cache" /root/.cache/pindoro
  --bind "$archives" /var/cache/apt/archives
  --bind "/tmp/.X11-unix/X${DISPLAY#:}" "/tmp/.X11-unix/X${DISPLAY#:}"
  --bind-ro "$work/pindoro.git" /srv/pindoro.git)
in_root() { debian_root_run "${binds[@]}" "$root" "$@"; }

# in_folder DIR SCRIPT: runs SCRIPT with bash -e inside the root, from DIR,
# its output shown and kept in $log. A question (apt's "Do you want to
# continue?") gets the newcomer's yes.
in_folder() {
  in_root env DISPLAY="$DISPLAY" USER=root LOGNAME=root /bin/bash -c \
    'cd "$1" && exec /bin/bash -euo pipefail -c "$2"' step "$1" "$2" < <(yes) 2>&1 | tee "$log"
}

# Files of the machine, leaving out the home folders, logs, caches and the
# books of apt and dpkg (dpkg's per-package files stay in).
snapshot() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
    -o -path ./root -o -path ./home -o -path ./srv -o -path ./var/tmp -o -path ./var/log -o -path ./var/cache \
    -o -path ./var/lib/apt -o -path ./var/lib/dpkg/status -o -path ./var/lib/dpkg/status-old \
    -o -path ./var/lib/dpkg/available -o -path './var/lib/dpkg/*-old' -o -path ./var/lib/dpkg/lock\* \
    -o -path ./var/lib/dpkg/triggers -o -path ./var/lib/dpkg/updates \) -prune -o -print | sort)
  chroot "$root" dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | sed 's/^/dpkg: /'
}

# run_board NAME SCRIPT: SCRIPT brings the board up; its window must appear
# on the shared Xvfb, covering the screen, and Alt+F4 must end SCRIPT with 0.
run_board() {
  local name=$1 script=$2 deadline window='' pid='' w screen geometry status
  in_folder "$project" "$script" >/dev/null &
  launcher=$!
  deadline=$((SECONDS + 3600))
  while [ -z "$window" ]; do
    kill -0 "$launcher" 2>/dev/null || give_up "$name" "it ended before the board's window appeared: $(tail -n 30 "$log")"
    [ "$SECONDS" -lt "$deadline" ] || give_up "$name" "no board window within an hour: $(tail -n 30 "$log")"
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
      pid=$(xdotool getwindowpid "$w" 2>/dev/null) || continue
      [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && window=$w && break
    done
    [ -n "$window" ] || sleep 1
  done
  echo "the board is up: window $window of $(readlink "/proc/$pid/exe" | sed "s|^$root||")"
  screen=$(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  sleep 1
  geometry=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  [ "$geometry" = "$screen" ] || give_up "$name" "the board's window is $geometry on a $screen screen"
  xdotool windowfocus --sync "$window" key alt+F4
  for _ in $(seq 100); do
    kill -0 "$launcher" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$launcher" 2>/dev/null && give_up "$name" "the board was still running 10 s after Alt+F4"
  status=0
  wait "$launcher" || status=$?
  launcher=
  [ "$status" -eq 0 ] || give_up "$name" "ended with exit code $status after Alt+F4: $(tail -n 30 "$log")"
}

# Without sudo, a user is told what to run as root.
log=$logs/00-no-sudo.log
step_start=$SECONDS
git show HEAD:scripts/install-deps.sh >"$root/var/tmp/install-deps.sh"
status=0
in_root runuser -u newcomer -- /bin/bash /var/tmp/install-deps.sh run >"$log" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -q 'apt-get install -y --no-install-recommends .*qt6-base-dev' "$log" ||
  give_up "no sudo" "install-deps.sh should exit 1 naming the apt-get command, gave $status: $(cat "$log")"
pass "a user without sudo is told the apt-get command to run as root" $((SECONDS - step_start))

# The newcomer's machine: Debian 12 with sudo, nothing else added.
log=$logs/01-sudo.log
step_start=$SECONDS
in_folder / 'apt-get update -q && apt-get install -y -q --no-install-recommends sudo' >/dev/null ||
  give_up sudo "could not install sudo: $(tail -n 20 "$log")"
in_root git --version >/dev/null 2>&1 && give_up "fresh machine" "git is already installed"
pass "a minimal Debian 12 with sudo" $((SECONDS - step_start))
# The README's clone command reaches this repository.
printf '[url "/srv/pindoro.git"]\n\tinsteadOf = %s\n' "$clone_url" >"$root/root/.gitconfig"

project=/root/pindoro
mark=
for i in "${!block_kind[@]}"; do
  kind=${block_kind[$i]} args=${block_args[$i]} text=${block_text[$i]}
  name=$(head -n 1 <<<"$text")
  [ "$(wc -l <<<"$text")" -eq 1 ] || name+=" ..."
  log=$logs/$(printf '%02d' $((i + 2)))-block.log
  case $kind in
    file) continue ;;
    skip)
      echo "== not run: $name ($args)"
      continue
      ;;
  esac
  echo "== $text"
  step_start=$SECONDS
  folder=$project
  [[ " $args " == *" from ~ "* ]] && folder=/root
  [[ " $args " == *" mark "* ]] && mark=$(snapshot)
  if [ "$kind" = board ]; then
    run_board "$name" "$text"
  else
    in_folder "$folder" "$text" || give_up "$name" "failed (log: $log)"
    ! grep -q 'No tests were found' "$log" || give_up "$name" "ctest found no tests"
  fi
  if [[ " $args " == *" same "* ]]; then
    [ -n "$mark" ] || give_up "$name" "'same' with no 'mark' before it"
    left=$(diff <(echo "$mark") <(snapshot)) || give_up "$name" "the machine is not as before: $left"
  fi
  pass "$name" $((SECONDS - step_start))
done

# Inline commands: the ctest, nm and readelf lines run as written; the
# scripts named must be there.
while IFS= read -r span; do
  log=$logs/inline.log
  case $span in
    ctest\ * | nm\ * | readelf\ *)
      step_start=$SECONDS
      in_folder "$project" "$span" >/dev/null || give_up "$span" "failed: $(tail -n 30 "$log")"
      ! grep -q 'No tests were found' "$log" || give_up "$span" "ctest found no tests"
      pass "$span" $((SECONDS - step_start))
      ;;
    scripts/*.sh* | packaging/*.sh* | bench/*.sh*)
      script=${span%% *}
      [ -f "$root$project/$script" ] || give_up "$span" "the README names $script, which is not in the project"
      ;;
  esac
done < <(readme_inline "$work/README.md" | sort -u)

# What it all took: apt's figures for each group of packages, and the folders.
echo
for f in "$logs"/*.log; do
  grep -hE '^(Need to get|After this operation)' "$f" | sed "s|^|$(basename "$f"): |" || true
done
du -sh "$root$project"/build* 2>/dev/null | sed "s|$root$project/||" || true
finish
