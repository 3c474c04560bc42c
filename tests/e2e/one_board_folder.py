#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""One board per user and display where no runtime folder is given.

Real boards, started twice on Qt's offscreen platform, each case with a
temporary folder (TMPDIR) of its own: the claim lives in the user's own
folder there, made with mode 0700, and a folder someone else owns or can
change is refused, so that every start is a board of its own.
"""

import argparse
import fcntl
import os
import shutil
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_harness import START_DEADLINE, Failure, spawn, stop_process, wait_for  # noqa: E402

NOBODY = 65534
REFUSED = "so a second start makes a second board."
LOCK = "pindoro-offscreen%3A.lock"


def held(path):
    """Whether a running board holds the lock file at path."""
    try:
        fd = os.open(path, os.O_RDWR)
    except FileNotFoundError:
        return False
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        return True
    finally:
        os.close(fd)
    return False


# Each case readies the temporary folder `tmp` and says where the claim must
# be, or None where the folder is to be refused. `folder` is the user's own
# folder in `tmp`; `runtime` a runtime folder the case may give.
def missing(tmp, folder, runtime):
    return folder


def left_by_a_killed_board(tmp, folder, runtime):
    os.mkdir(folder, 0o700)
    open(os.path.join(folder, LOCK), "w").close()
    os.mkfifo(os.path.join(folder, "pindoro-offscreen%3A.front"), 0o600)
    return folder


def with_mode(mode):
    def ready(tmp, folder, runtime):
        os.mkdir(folder)
        os.chmod(folder, mode)
        return None
    return ready


def someone_elses(tmp, folder, runtime):
    os.mkdir(folder, 0o700)
    os.chown(folder, NOBODY, NOBODY)
    return None


def link_to_own_folder(tmp, folder, runtime):
    target = os.path.join(tmp, "elsewhere")
    os.mkdir(target, 0o700)
    os.symlink(target, folder)
    return None


def plain_file(tmp, folder, runtime):
    open(folder, "w").close()
    return None


def lock_a_symbolic_link(tmp, folder, runtime):
    os.mkdir(folder, 0o700)
    target = os.path.join(tmp, "elsewhere")
    open(target, "w").close()
    os.symlink(target, os.path.join(folder, LOCK))
    return None


def runtime_folder_open_to_all(tmp, folder, runtime):
    os.mkdir(runtime)
    os.chmod(runtime, 0o777)
    return folder


CASES = {
    "missing": (missing, False),
    "left-by-a-killed-board": (left_by_a_killed_board, False),
    "group-writable": (with_mode(0o770), False),
    "world-writable": (with_mode(0o1777), False),
    "someone-elses": (someone_elses, True),
    "symbolic-link": (link_to_own_folder, False),
    "plain-file": (plain_file, False),
    "runtime-folder-open-to-all": (runtime_folder_open_to_all, False),
    "lock-a-symbolic-link": (lock_a_symbolic_link, False),
    # TMPDIR names no folder: nowhere to make the user's own.
    "temporary-folder-missing": (missing, False),
    "temporary-folder-a-file": (missing, False),
}

# Where TMPDIR points in the cases whose temporary folder is no folder.
UNUSABLE_TMPDIR = {
    "temporary-folder-missing": lambda tmp: os.path.join(tmp, "gone"),
    "temporary-folder-a-file": lambda tmp: open(os.path.join(tmp, "a-file"), "w").close() or
    os.path.join(tmp, "a-file"),
}


def contents(tmp, qt_own=False):
    """Every path under tmp with its kind; Qt's own runtime folder only if asked."""
    seen = set()
    for top, folders, files in os.walk(tmp):
        if not qt_own:
            folders[:] = [f for f in folders if not f.startswith("runtime-")]
        for name in folders + files:
            path = os.path.join(top, name)
            seen.add((os.path.relpath(path, tmp), stat.S_IFMT(os.lstat(path).st_mode)))
    return seen


def run_case(program, name, work):
    ready, root_only = CASES[name]
    if root_only and os.geteuid() != 0:
        print("SKIP %s: giving a folder to someone else takes root" % name)
        return
    tmp = tempfile.mkdtemp(prefix=name + "-", dir=work)
    folder = os.path.join(tmp, "pindoro-%d" % os.geteuid())
    runtime = os.path.join(tmp, "runtime")
    claim = ready(tmp, folder, runtime)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "QT_"))}
    env.update(TMPDIR=tmp, QT_QPA_PLATFORM="offscreen", HOME=tmp)
    if name in UNUSABLE_TMPDIR:
        env["TMPDIR"] = UNUSABLE_TMPDIR[name](tmp)
        folder = os.path.join(env["TMPDIR"], "pindoro-%d" % os.geteuid())
        claim = None
    if os.path.isdir(runtime):
        env["XDG_RUNTIME_DIR"] = runtime
    before = contents(tmp)

    boards = []
    try:
        def start(which):
            out = open(os.path.join(tmp, which + ".out"), "wb")
            board = spawn([program], env=env, cwd=tmp, stdout=out, stderr=subprocess.STDOUT)
            boards.append(board)
            return board, out.name

        def said(path):
            with open(path, "rb") as f:
                return f.read().decode(errors="replace")

        first, first_out = start("first")
        if claim:
            lock = os.path.join(claim, LOCK)
            wait_for("%s: the first board to hold %s" % (name, lock), lambda: held(lock),
                     START_DEADLINE)
            mode = stat.S_IMODE(os.lstat(claim).st_mode)
            if claim == folder and (mode != 0o700 or os.lstat(claim).st_uid != os.geteuid()):
                raise Failure("%s: %s has mode %o, owner %d" % (name, claim, mode,
                                                                 os.lstat(claim).st_uid))
            second, second_out = start("second")
            try:
                code = second.wait(START_DEADLINE)
            except subprocess.TimeoutExpired:
                raise Failure("%s: the second start still runs: two boards" % name)
            if code != 0 or REFUSED in said(second_out):
                raise Failure("%s: the second start ended with %d, saying %r"
                              % (name, code, said(second_out)))
            if first.poll() is not None:
                raise Failure("%s: the first board ended (%d)" % (name, first.returncode))
            if os.path.exists(runtime) and os.listdir(runtime):
                raise Failure("%s: the board wrote into the open runtime folder: %s"
                              % (name, os.listdir(runtime)))
            # Without a runtime folder the board's own serves Qt too: Qt
            # makes none in the temporary folder, and says nothing of it.
            qt_own = [p for p, _ in contents(tmp, qt_own=True) if p.startswith("runtime-")]
            spoken = said(first_out) + said(second_out)
            if "XDG_RUNTIME_DIR" not in env and (qt_own or "QStandardPaths" in spoken):
                raise Failure("%s: Qt made %s and said %r" % (name, qt_own, said(first_out)))
        else:
            # Refused: each start says so once, and both run as boards.
            for board, out in [(first, first_out), start("second")]:
                wait_for("%s: a board to refuse %s" % (name, folder),
                         lambda: REFUSED in said(out), START_DEADLINE)
                if said(out).count(REFUSED) != 1:
                    raise Failure("%s: expected one refusal, seen %r" % (name, said(out)))
            for board in boards:
                if board.poll() is not None:
                    raise Failure("%s: a board ended (%d): %r"
                                  % (name, board.returncode, said(first_out)))
            after = {p for p in contents(tmp) if not p[0].endswith(".out")}
            if after != before:
                raise Failure("%s: the refused folder was changed: %s"
                              % (name, sorted(after ^ before)))
        print("ok %s" % name, flush=True)
    finally:
        for board in boards:
            stop_process(board)
        if root_only:
            os.chown(folder, os.geteuid(), os.getegid())
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the built board")
    parser.add_argument("--work", required=True, help="folder for the cases' temporary folders")
    parser.add_argument("--case", choices=sorted(CASES), action="append",
                        help="only this case (may be given again)")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    failed = 0
    for name in args.case or list(CASES):
        try:
            run_case(os.path.abspath(args.program), name, args.work)
        except Failure as failure:
            print("FAIL: %s" % failure, flush=True)
            failed += 1
    cases = len(args.case or CASES)
    print("%s: %d of %d cases failed" % ("FAIL" if failed else "PASS", failed, cases))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
