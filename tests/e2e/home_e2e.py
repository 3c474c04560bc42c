#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later

"""End-to-end runs of the board in the homes it meets.

Screens that change size and several monitors with no window manager, the
child's X session, keyboard layouts, a second start, Qt's options on the
command line, no display at all, a first voice place that strangers could
write, and the Wayland child's session on cage. The X server, the input, the
screenshots and the voice log are those of e2e_harness.py, the board's
session and screen those of board_e2e.py and board_screen.py.
"""

import argparse
import ctypes
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness  # noqa: E402
from board_e2e import Session, touch_edge  # noqa: E402
from board_screen import (BOARD, CHANGE_WORD, PALETTE, RESET_WORD, START_UP_SPEECH, Scene,  # noqa: E402
                          number_word)
from e2e_harness import (DEADLINE, START_DEADLINE, Failure, Image, keyboard_grabbed,  # noqa: E402
                         missing_tools, pointer_grabbed, run_scenario, run_session, say, spawn,
                         wait_for)

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for these runs
NOBODY = 65534

# ---------------------------------------------------------------------------
# Screens and monitors


def resize_scene(s, width, height):
    s.width, s.height = width, height
    s.scene.width, s.scene.height = width, height


def add_mode(s, width, height):
    """A mode for Xvfb's one output; Xvfb keeps it while the server runs (-noreset)."""
    name = "%dx%d" % (width, height)
    if name in s.run(["xrandr"]):
        return
    htotal, vtotal = width + 160, height + 30
    s.run(["xrandr", "--newmode", name, "%.2f" % (htotal * vtotal * 60 / 1e6),
           str(width), str(width + 48), str(width + 112), str(htotal),
           str(height), str(height + 3), str(height + 8), str(vtotal)])
    s.run(["xrandr", "--addmode", "screen", name])


def change_screen(s, width, height):
    """The screen takes a new size; the board must cover it and lay out its panels anew."""
    print("step: xrandr to %dx%d" % (width, height), flush=True)
    s.run(["xrandr", "--output", "screen", "--mode", "%dx%d" % (width, height)])
    resize_scene(s, width, height)
    want = (0, 0, width, height)
    try:
        wait_for("the board to cover the %dx%d screen" % (width, height),
                 lambda: s.window_geometry(s.window) == want)
    except Failure:
        raise Failure("after xrandr to %dx%d: window geometry expected %s, seen %s"
                      % (width, height, want, s.window_geometry(s.window)))
    s.wait_screen("the board laid out on %dx%d" % (width, height))


class ChangingScreen(Session):
    """An X server that can grow to 1920x1080, started at 1024x768."""

    def start_board(self):
        for size in [(1024, 768), (1366, 768)]:
            add_mode(self, *size)
        self.run(["xrandr", "--output", "screen", "--mode", "1024x768"])
        resize_scene(self, 1024, 768)
        super().start_board()


def scenario_screen_changes(s):
    """With no window manager the board follows the screen as it grows and shrinks."""
    sc = s.scene
    change_screen(s, 1920, 1080)
    touch_edge(s, "right")
    sc.open = set()
    # Where the screen had been black before: the pointer is on the board, keys reach it.
    s.step("onto what was beyond the old screen", lambda: s.move(1700, 1000))
    sc.show(5)
    s.step("key 5 with the pointer there", lambda: s.key("5"), say("5"))
    change_screen(s, 1366, 768)
    # All ten numbers and all eleven swatches again, and the right edge in reach.
    touch_edge(s, "left")
    touch_edge(s, "right")
    name, colour, _ = PALETTE[6]
    sc.paint(colour)
    s.step("click the %s swatch" % name,
           lambda: s.click(sc.width - 50, sc.swatch_top(6) + sc.swatch_height() // 2), say(name))
    change_screen(s, 1920, 1080)


MONITORS = [("*left", "960/254x1080/286+0+0", "screen"), ("right", "960/254x1080/286+960+0", "none")]


def monitors(s):
    lines = s.run(["xrandr", "--listmonitors"]).splitlines()[1:]
    return [line.split()[1].lstrip("+*") for line in lines]


class TwoMonitors(Session):
    """One 1920x1080 screen shown as two monitors side by side, the left one primary."""

    def start_board(self):
        for name, geometry, outputs in MONITORS:
            self.run(["xrandr", "--setmonitor", name, geometry, outputs])
        if sorted(monitors(self)) != ["left", "right"]:
            raise Failure("could not set up two monitors, seen %s" % monitors(self))
        self.setup_board()
        super().start_board()

    def setup_board(self):
        # The board covers its own monitor, the primary one.
        resize_scene(self, 960, 1080)


def scenario_two_monitors(s):
    """No window manager, no child's session: the board covers its monitor, and
    keys reach it with the pointer on the other monitor."""
    sc = s.scene
    s.step("pointer onto the right monitor", lambda: s.move(1500, 540))
    expect_keyboard(s, "no window manager", True)
    sc.show(3)
    s.step("key 3 with the pointer on the right monitor", lambda: s.key("3"), say("3"))
    sc.paint(PALETTE[5][1])
    s.step("key b there", lambda: s.key("b"), say(PALETTE[5][0]))
    # Alt+F4 too goes to the board from there.
    # The other monitor is covered in the board's colour, with no window manager too.
    if len(covers(s)) != 1:
        raise Failure("expected one cover over the right monitor, seen windows %s" % covers(s))
    s.wait_screen("the right monitor covered",
                  [("right monitor", x, y, BOARD) for x in range(1000, 1920, 200)
                   for y in range(40, 1080, 200)])
    # Moved or resized by another program, the board goes back over its monitor.
    want = (0, 0, 960, 1080)
    for name, words in [("moved", ["windowmove", s.window, 200, 150]),
                        ("resized", ["windowsize", s.window, 500, 400])]:
        s.xdotool(*words)
        try:
            wait_for("the board back over its monitor once %s" % name,
                     lambda: s.window_geometry(s.window) == want)
        except Failure:
            raise Failure("%s: window geometry %s, expected %s"
                          % (name, s.window_geometry(s.window), want))
        print("ok: %s, the board is back over its monitor" % name, flush=True)
    s.wait_screen("the board laid out again")


class KioskTwoMonitors(TwoMonitors):
    """The same two monitors, the board started by the child's X session."""

    def setup_board(self):
        resize_scene(self, 1920, 1080)

    def board_argv(self, program):
        session = os.path.join(self.args.source, "packaging", "pindoro-kiosk-session")
        path = os.path.dirname(program) + ":" + os.environ.get("PATH", "/usr/bin:/bin")
        return ["/usr/bin/env", "PATH=" + path, "/bin/sh", session]


def scenario_kiosk_two_monitors(s):
    """The child's session leaves one monitor; the board covers all of it, so the
    pointer cannot leave the board."""
    sc = s.scene
    if len(monitors(s)) != 1:
        raise Failure("the child's session left monitors %s, expected one" % monitors(s))
    for x in [0, 959, 960, 1919]:
        s.move(x, 540)
        out = s.run(["xdotool", "getmouselocation", "--shell"])
        under = dict(line.split("=", 1) for line in out.split())
        if int(under["WINDOW"]) != int(s.window):
            raise Failure("pointer at x %d: over window %s, expected the board %s"
                          % (x, under["WINDOW"], s.window))
    sc.open = set()
    s.step("pointer onto where the right monitor was", lambda: s.move(1500, 540))
    sc.show(4)
    s.step("key 4 there", lambda: s.key("4"), say("4"))
    touch_edge(s, "right")


# ---------------------------------------------------------------------------
# An ordinary desktop: the board holds the keyboard and covers the other monitors


def other_window(s, left, top, width, height, text="other program"):
    """An xmessage at that place, mapped and managed; (process, window)."""
    proc = spawn(["xmessage", "-geometry", "%dx%d+%d+%d" % (width, height, left, top),
                  "-buttons", "okay:0", text], env=s.env, stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL)
    s.processes.append(proc)
    woken = [time.monotonic()]

    def mapped():
        found = s.run(["xdotool", "search", "--onlyvisible", "--class", "xmessage"],
                      check=False).split()
        # The map request may lie unread in openbox, as at its start.
        if not found and s.args.wm == "openbox" and time.monotonic() - woken[0] > 1:
            s.wake_openbox()
            woken[0] = time.monotonic()
        return found

    found = wait_for("the other window to be mapped", mapped, START_DEADLINE)
    return proc, found[0]


def active_window(s):
    return s.run(["xdotool", "getactivewindow"], check=False).strip()


def expect_keyboard(s, step, held):
    try:
        wait_for("the keyboard %s" % ("held" if held else "free"),
                 lambda: keyboard_grabbed(s.display) == held)
    except Failure:
        raise Failure("%s: expected the keyboard %s, it is %s" % (
            step, "held by the board" if held else "free", "held" if not held else "free"))
    print("ok: %s: the keyboard is %s" % (step, "held" if held else "free"), flush=True)


def expect_board_active(s, step, other):
    if active_window(s) != s.window:
        raise Failure("%s: the active window is %s, expected the board %s (the other window "
                      "is %s)" % (step, active_window(s), s.window, other))
    focus = s.run(["xdotool", "getwindowfocus", "-f"]).strip()
    if focus == other:
        raise Failure("%s: the other window has the keyboard focus" % step)


class WithOtherWindow:
    """Mixed into a session: an xmessage already open at OTHER_PLACE (left,
    top, width, height) when the board starts, and kept over its restarts."""
    OTHER_PLACE = (100, 100, 400, 200)

    def start_board(self):
        if not getattr(self, "other", None):
            self.other_proc, self.other = other_window(self, *self.OTHER_PLACE)
        super().start_board()


class OtherWindowFirst(WithOtherWindow, Session):
    """An xmessage already open, over part of the screen, when the board starts."""

    def quit(self):
        super().quit()
        expect_keyboard(self, "the board ended with Alt+F4", False)
        expect_pointer(self, "the board ended with Alt+F4", False)


# The window manager's shortcuts (openbox's defaults), each followed by a
# digit of the board's: the board stays the active window, holds the
# keyboard, and hears the digit.
WM_SHORTCUTS = ["alt+Tab", "shift+alt+Tab", "super", "Super_R", "alt+Escape", "ctrl+alt+Right",
                "super+e", "alt+F3"]


def scenario_keyboard_held(s):
    """Under openbox with another window open, the board keeps the keyboard
    while it is in front: Alt+Tab and Super change nothing; Alt+F4 quits and
    lets go; a board killed outright leaves the keyboard free."""
    sc = s.scene
    expect_keyboard(s, "the board in front", True)
    for n, keys in enumerate(WM_SHORTCUTS):
        digit = n % 9 + 1
        sc.show(digit)
        s.step("%s, then %d" % (keys, digit), lambda: s.key(keys, str(digit)), say(str(digit)))
        expect_board_active(s, keys, s.other)
    # Alt+Space is openbox's window menu; here it is the board's space bar.
    sc.paint(PALETTE[0][1])
    s.step("alt+space", lambda: s.key("alt+space"), say(PALETTE[0][0]))
    expect_board_active(s, "alt+space", s.other)
    expect_keyboard(s, "after the shortcuts", True)

    print("step: the board killed outright", flush=True)
    os.killpg(s.board.pid, signal.SIGKILL)
    s.board.wait(DEADLINE)
    expect_keyboard(s, "the board killed", False)
    # The window manager has the keys again.
    s.key("alt+Tab")
    wait_for("Alt+Tab to reach openbox and activate the other window",
             lambda: active_window(s) == s.other)

    s.start_board()
    s.scene = Scene(s.width, s.height)
    s.log_pos = len(s.log_lines())
    s.started()
    expect_keyboard(s, "the board started again", True)


LIBC = ctypes.CDLL(None, use_errno=True)
PTRACE_DETACH, PTRACE_SEIZE, PTRACE_INTERRUPT = 17, 0x4206, 0x4207
WALL = 0x40000000


class FrozenThread:
    """The board's main thread alone stopped, as a hung event loop would be,
    its other threads running; resumed on leaving."""

    def __init__(self, pid):
        self.pid = pid

    def __enter__(self):
        if LIBC.ptrace(PTRACE_SEIZE, self.pid, None, None) != 0:
            raise Failure("cannot trace the board: %s" % os.strerror(ctypes.get_errno()))
        LIBC.ptrace(PTRACE_INTERRUPT, self.pid, None, None)
        os.waitpid(self.pid, WALL)
        return self

    def __exit__(self, *_):
        LIBC.ptrace(PTRACE_DETACH, self.pid, None, None)
        return False


def can_trace():
    child = subprocess.Popen(["sleep", "30"])
    try:
        if LIBC.ptrace(PTRACE_SEIZE, child.pid, None, None) != 0:
            return "ptrace is not permitted here: %s" % os.strerror(ctypes.get_errno())
        LIBC.ptrace(PTRACE_DETACH, child.pid, None, None)
        return None
    finally:
        child.kill()
        child.wait()


def scenario_keyboard_frozen(s):
    """A board whose main thread hangs lets go of the keyboard, and holds it
    again once the thread goes on."""
    sc = s.scene
    expect_keyboard(s, "the board in front", True)
    print("step: the board's main thread stopped", flush=True)
    with FrozenThread(s.board.pid):
        expect_keyboard(s, "the board hanging", False)
        expect_pointer(s, "the board hanging", False)
        # On a loaded machine openbox now and then lets a quick Alt+Tab go by
        # unseen; the keyboard is free, so a later one reaches it.
        for attempt in range(3):
            s.key("alt+Tab")
            try:
                wait_for("Alt+Tab to reach openbox while the board hangs",
                         lambda: active_window(s) == s.other, deadline=4 if attempt < 2 else 10)
                break
            except Failure:
                if attempt == 2:
                    raise
    print("step: the board's main thread goes on", flush=True)
    wait_for("the board to lose the activation it had", lambda: active_window(s) == s.other)
    expect_keyboard(s, "the other window in front", False)
    s.click(*sc.bare_point())
    wait_for("the board active again after a click on it", lambda: active_window(s) == s.window)
    expect_keyboard(s, "the board in front again", True)
    expect_pointer(s, "the board in front again", True)
    sc.show(2)
    s.step("key 2", lambda: s.key("2"), say("2"))


def watchers(pid):
    """The processes the board has forked."""
    found = []
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/children" % (pid, task)) as f:
            found += [int(c) for c in f.read().split()]
    return found


def scenario_board_stopped(s):
    """A board stopped whole (SIGSTOP) while in front loses its connection to
    the X server within seconds, which frees the keyboard and the pointer;
    once continued it ends. Stopped while another window is in front, it
    holds nothing and is left alone."""
    sc = s.scene
    expect_keyboard(s, "the board in front", True)
    helpers = watchers(s.board.pid)
    if len(helpers) != 1:
        raise Failure("expected one process forked by the board, seen %s" % helpers)

    print("step: another window in front, the board stopped for 4 s", flush=True)
    s.xdotool("windowactivate", s.other)
    wait_for("the other window in front", lambda: active_window(s) == s.other)
    expect_keyboard(s, "the other window in front", False)
    expect_pointer(s, "the other window in front", False)
    os.kill(s.board.pid, signal.SIGSTOP)
    time.sleep(4)
    os.kill(s.board.pid, signal.SIGCONT)
    s.click(*sc.bare_point())
    wait_for("the board active again after a click on it", lambda: active_window(s) == s.window)
    expect_keyboard(s, "the board in front again", True)
    sc.show(2)
    s.step("key 2 after the stop", lambda: s.key("2"), say("2"))

    print("step: the board stopped while in front", flush=True)
    os.kill(s.board.pid, signal.SIGSTOP)
    try:
        expect_keyboard(s, "the board stopped", False)
        expect_pointer(s, "the board stopped", False)
        s.key("alt+Tab")
        wait_for("Alt+Tab to reach openbox", lambda: active_window(s) == s.other)
    finally:
        os.kill(s.board.pid, signal.SIGCONT)
    try:
        code = s.board.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        raise Failure("the board continued after its connection was closed: still running")
    print("ok: the board ended once continued, exit code %d" % code, flush=True)
    gone = lambda: not any(os.path.exists("/proc/%d" % pid) and
                           open("/proc/%d/stat" % pid).read().split()[2] != "Z" for pid in helpers)
    wait_for("the board's watcher to end with it", gone)

    s.start_board()
    s.scene = Scene(s.width, s.height)
    s.log_pos = len(s.log_lines())
    s.started()


MONITOR_RIGHT = MONITORS[1]


class TwoMonitorsOtherWindow(WithOtherWindow, TwoMonitors):
    """Two monitors under openbox, an xmessage open on the right one."""
    OTHER_PLACE = (1200, 300, 400, 200)


def covers(s):
    return s.run(["xdotool", "search", "--onlyvisible", "--name", "^cover"], check=False).split()


def scenario_covered_monitors(s):
    """The other monitor is covered in the board's colour: a click there
    reaches nothing; the cover goes with its monitor and comes back with it."""
    sc = s.scene
    expect_keyboard(s, "the board in front", True)
    right = [(x, y, BOARD) for x in range(980, 1920, 90) for y in range(20, 1080, 90)]

    def right_shows(colour_ok):
        img = s.grab()
        return all(colour_ok(img.px(x, y)) for x, y, _ in right)

    try:
        wait_for("the right monitor covered", lambda: right_shows(lambda c: c == BOARD))
    except Failure:
        raise Failure("the right monitor is not covered in the board's colour (screenshot "
                      "kept: %s)" % s.keep(s.grab(), "right-monitor"))
    if len(covers(s)) != 1:
        raise Failure("expected one cover, seen windows %s" % covers(s))
    # xmessage's button lies under the cover; a click through would end it.
    left, top, width, height = s.window_geometry(s.other)
    s.click(left + 30, top + height - 18)
    s.click(1500, 900, repeat=2)
    sc.show(3)
    s.step("key 3 after the clicks", lambda: s.key("3"), say("3"))
    if s.other_proc.poll() is not None:
        raise Failure("the click on the cover reached the other window: xmessage ended")
    expect_board_active(s, "the clicks on the cover", s.other)

    print("step: the right monitor goes", flush=True)
    s.run(["xrandr", "--delmonitor", MONITOR_RIGHT[0]])
    wait_for("the cover to go with its monitor", lambda: not covers(s))
    wait_for("the other window to show again",
             lambda: s.grab().px(left + width // 2, top + 20) != BOARD)
    s.wait_screen("the board on the left monitor still")

    print("step: the right monitor comes back", flush=True)
    s.run(["xrandr", "--setmonitor", *MONITOR_RIGHT])
    wait_for("a cover over the monitor again", lambda: len(covers(s)) == 1)
    wait_for("the right monitor covered again", lambda: right_shows(lambda c: c == BOARD))
    expect_keyboard(s, "the monitors changed", True)


# ---------------------------------------------------------------------------
# Mirrored monitors: two monitors where one lies over the other

# Per case: the monitors (the first primary, the board's own), the size the
# board takes, and points beyond it that a cover must paint.
MIRRORS = [
    ("mirrored at the same size", [("*A", "1920/508x1080/286+0+0", "screen"),
                                   ("B", "1920/508x1080/286+0+0", "none")], (1920, 1080), []),
    ("a smaller mirror at the origin", [("*A", "1920/508x1080/286+0+0", "screen"),
                                        ("B", "1024/271x768/203+0+0", "none")], (1920, 1080), []),
    ("the board on the smaller mirror", [("*A", "1024/271x768/203+0+0", "screen"),
                                         ("B", "1920/508x1080/286+0+0", "none")], (1024, 768),
     [(x, y) for x in range(1100, 1920, 200) for y in range(40, 1080, 200)]
     + [(x, y) for x in range(40, 1024, 200) for y in range(800, 1080, 100)]),
]


class Mirrored(Session):
    """One 1920x1080 screen shown as two monitors lying over each other."""

    case = MIRRORS[0]

    def start_board(self):
        # Xvfb's own monitor goes with its output; the ones set before go here.
        for name in monitors(self):
            self.run(["xrandr", "--delmonitor", name], check=False)
        for name, geometry, outputs in self.case[1]:
            self.run(["xrandr", "--setmonitor", name, geometry, outputs])
        resize_scene(self, *self.case[2])
        super().start_board()


def start_case(s, case):
    """Quits the board of the case before and starts one for `case`, in the
    same X session, for a session class that reads its set-up from s.case."""
    s.quit()
    s.case = case
    s.start_board()
    s.scene = Scene(s.width, s.height)
    s.started()


def stays_over_own(s, step, seconds=1.0):
    """The board's window comes back over its own monitor and stays there: a
    window manager that puts it over another swings it between the two."""
    want = (0, 0, s.width, s.height)
    try:
        wait_for("the window over its own monitor", lambda: s.window_geometry(s.window) == want)
    except Failure:
        raise Failure("%s: window geometry expected %s, seen %s"
                      % (step, want, s.window_geometry(s.window)))
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        seen = s.window_geometry(s.window)
        if seen != want:
            raise Failure("%s: the window left %s for %s" % (step, want, seen))
        time.sleep(0.05)
    print("ok: %s: the window stays over its own monitor" % step, flush=True)


def scenario_mirrored(s):
    """Where another monitor mirrors the board's, the board shows: a cover
    takes only what of a monitor the board's own leaves, so none over an
    exact mirror and only the rim of a larger one. Stretched over the larger
    mirror, as openbox does with a full-screen window, it comes back; with
    that mirror unplugged it is full screen again, plugged in it stays."""
    for n, case in enumerate(MIRRORS):
        name, _, _, rim = case
        print("case: %s" % name, flush=True)
        if n > 0:
            start_case(s, case)
        stays_over_own(s, "%s: started" % name)
        if rim:
            step = "%s: stretched over the larger mirror" % name
            print("step: %s" % step, flush=True)
            s.run(["xdotool", "windowsize", s.window, "1920", "1080"])
            stays_over_own(s, step)
        if bool(covers(s)) != bool(rim):
            raise Failure("%s: expected %s, seen cover windows %s"
                          % (name, "a cover" if rim else "no cover", covers(s)))
        s.wait_screen("%s: the board and the rim" % name,
                      s.scene.checks() + [("rim", x, y, BOARD) for x, y in rim])
        sc = s.scene
        sc.show(3)
        s.step("%s: key 3" % name, lambda: s.key("3"), say("3"))
        touch_edge(s, "right")
        sc.open = set()
        s.step("%s: onto the bare board" % name, lambda: s.move(*sc.bare_point()))
    # The television unplugged and plugged in again while the board runs; the
    # screen shrinks to the laptop's monitor and grows back, as xrandr's
    # clients make it.
    _, monitors_set, (width, height), rim = MIRRORS[-1]
    larger, geometry, outputs = monitors_set[1]
    add_mode(s, width, height)
    for step, commands, covered in [
            ("the larger mirror unplugged",
             [["xrandr", "--delmonitor", larger],
              ["xrandr", "--output", "screen", "--mode", "%dx%d" % (width, height)]], False),
            ("the larger mirror plugged in",
             [["xrandr", "--output", "screen", "--mode", "1920x1080"],
              ["xrandr", "--setmonitor", larger, geometry, outputs]], True)]:
        print("step: %s" % step, flush=True)
        for argv in commands:
            s.run(argv)
        wait_for("%s: %s" % (step, "a cover" if covered else "no cover"),
                 lambda: bool(covers(s)) == covered)
        stays_over_own(s, step)
        if not covered and s.args.wm != "none":
            wait_for("%s: the board full screen again" % step, lambda: "_NET_WM_STATE_FULLSCREEN"
                     in window_property(s, s.window, "_NET_WM_STATE"))
        s.wait_screen(step, s.scene.checks() + ([("rim", x, y, BOARD) for x, y in rim]
                                                if covered else []))


# ---------------------------------------------------------------------------
# The window manager's mouse bindings, and covers it must leave alone


def current_desktop(s):
    out = s.run(["xprop", "-root", "_NET_CURRENT_DESKTOP"], check=False)
    return out.split("=")[-1].strip() if "=" in out else ""


def expect_pointer(s, step, held):
    try:
        wait_for("the pointer %s" % ("held" if held else "free"),
                 lambda: pointer_grabbed(s.display) == held)
    except Failure:
        raise Failure("%s: expected the pointer %s" % (step, "held" if held else "free"))
    print("ok: %s: the pointer is %s" % (step, "held" if held else "free"), flush=True)


def still_in_front(s, step, desktop):
    if current_desktop(s) != desktop:
        raise Failure("%s: the desktop changed from %s to %s" % (step, desktop, current_desktop(s)))
    if s.window not in s.run(["xdotool", "search", "--onlyvisible", "--name", "^Pindoro$"],
                             check=False).split():
        raise Failure("%s: the board's window is no longer shown" % step)
    expect_board_active(s, step, s.other)
    expect_keyboard(s, step, True)
    expect_pointer(s, step, True)


# What the window managers tried bind to buttons and the wheel: openbox's
# Alt+middle lowers a window, Alt+wheel and Ctrl+Alt+wheel switch desktops,
# Alt+left and Alt+right drags move and resize, icewm's and fluxbox's the same
# or alike; a click or wheel on the bare desktop opens menus or switches.
MOUSE_BINDINGS = [
    ("alt+middle click", ["keydown", "alt", "click", "2", "keyup", "alt"]),
    ("alt+wheel down", ["keydown", "alt", "click", "5", "keyup", "alt"]),
    ("alt+wheel up", ["keydown", "alt", "click", "4", "keyup", "alt"]),
    ("ctrl+alt+wheel down", ["keydown", "ctrl+alt", "click", "5", "keyup", "ctrl+alt"]),
    ("super+wheel down", ["keydown", "super", "click", "5", "keyup", "super"]),
    ("alt+left drag", ["keydown", "alt", "mousedown", "1", "mousemove_relative", "--", "-200", "-150",
                       "mouseup", "1", "keyup", "alt"]),
    ("alt+right drag", ["keydown", "alt", "mousedown", "3", "mousemove_relative", "--", "-200",
                        "-150", "mouseup", "3", "keyup", "alt"]),
]


STORM_SEED, STORM_EVENTS = 20261226, 300
STORM_KEYS = (["a", "c", "e", "i", "q", "r", "s", "w", "x", "z", "1", "3", "0", "Tab", "Escape",
               "space", "Return", "Super_L", "Super_R", "Menu", "Left", "Right", "Up", "Down",
               "Delete", "Home", "End"] + ["F%d" % n for n in (1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12)])
STORM_MODIFIERS = ["ctrl", "alt", "shift", "super"]


def storm(s, seed, events):
    """A toddler's random keys (with any modifiers, never F4 nor Backspace),
    clicks, wheels and drags of every button with modifiers, anywhere on the
    screen; then every key and button let go, and the voice left to settle."""
    print("step: a storm of %d events, seed %d" % (events, seed), flush=True)
    rng = random.Random(seed)
    words = []
    for n in range(events):
        held = [m for m in STORM_MODIFIERS if rng.random() < 0.3]
        if held:
            words += ["keydown", "+".join(held)]
        x, y = rng.randrange(s.width), rng.randrange(s.height)
        kind = rng.random()
        if kind < 0.45:
            words += ["key", rng.choice(STORM_KEYS)]
        elif kind < 0.85:
            words += ["mousemove", x, y, "click", rng.choice([1, 1, 2, 3, 4, 5, 6, 7])]
        else:
            button = rng.choice([1, 2, 3])
            words += ["mousemove", x, y, "mousedown", button, "mousemove",
                      rng.randrange(s.width), rng.randrange(s.height), "mouseup", button]
        if held:
            words += ["keyup", "+".join(held)]
        if n % 25 == 24 or n == events - 1:
            s.xdotool(*words)
            words = []
    s.xdotool("keyup", "ctrl+alt+shift+super")
    seen = -1
    while seen != len(s.log_lines()):
        seen = len(s.log_lines())
        time.sleep(1.0)
    s.log_pos = seen


def scenario_mouse_bindings(s):
    """No button or wheel binding of the window manager fires while the board
    is in front: it stays in front on its desktop, keeps the keyboard, and
    hears the next key."""
    sc = s.scene
    expect_keyboard(s, "the board in front", True)
    expect_pointer(s, "the board in front", True)
    desktop = current_desktop(s)
    for n, (name, words) in enumerate(MOUSE_BINDINGS):
        s.move(*sc.bare_point())
        print("step: %s" % name, flush=True)
        s.xdotool(*words)
        digit = n % 9 + 1
        sc.show(digit)
        s.step("%s, then %d" % (name, digit), lambda: (s.move(*sc.bare_point()), s.key(str(digit))),
               say(str(digit)))
        still_in_front(s, name, desktop)
    if s.other_proc.poll() is not None:
        raise Failure("the other program ended")

    storm(s, STORM_SEED, STORM_EVENTS)
    still_in_front(s, "after the storm", desktop)
    # Whatever of the storm the board still had to say comes before the key's words.
    s.xdotool("key", "3")
    wait_for("key 3 after the storm to be said last", lambda: s.log_lines()[-2:] == say("3"))
    s.log_pos = len(s.log_lines())
    if s.other_proc.poll() is not None:
        raise Failure("the storm reached the other program: it ended")

    print("step: the board minimised, then brought back", flush=True)
    s.xdotool("windowminimize", s.window)
    expect_keyboard(s, "the board minimised", False)
    expect_pointer(s, "the board minimised", False)
    s.xdotool("windowactivate", s.window)
    wait_for("the board in front again", lambda: active_window(s) == s.window)
    still_in_front(s, "the board brought back", desktop)

    print("step: the board killed outright", flush=True)
    os.killpg(s.board.pid, signal.SIGKILL)
    s.board.wait(DEADLINE)
    expect_pointer(s, "the board killed", False)
    s.start_board()
    s.scene = Scene(s.width, s.height)
    s.log_pos = len(s.log_lines())
    s.started()


def window_property(s, window, name):
    return s.run(["xprop", "-id", window, name], check=False)


def scenario_covers_kept(s):
    """Under a window manager the cover never takes the front or the keyboard,
    is listed nowhere, and goes back over its monitor whatever moves it; the
    window manager's bindings on it do nothing."""
    sc = s.scene
    # Fine enough that a menu opened at a click shows, to the last row and column.
    right = [(x, y) for x in list(range(960, 1920, 45)) + [1919]
             for y in list(range(0, 1080, 45)) + [1079]]

    def right_covered():
        img = s.grab()
        return all(img.px(x, y) == BOARD for x, y in right)

    def expect_covered(step):
        try:
            wait_for("the right monitor covered", right_covered)
        except Failure:
            raise Failure("%s: the right monitor is not covered in the board's colour "
                          "(screenshot kept: %s)" % (step, s.keep(s.grab(), step)))
        cover = covers(s)
        if len(cover) != 1:
            raise Failure("%s: expected one cover, seen windows %s" % (step, cover))
        want = (960, 0, 960, 1080)
        try:
            wait_for("the cover over its monitor", lambda: s.window_geometry(cover[0]) == want)
        except Failure:
            raise Failure("%s: cover geometry %s, expected %s"
                          % (step, s.window_geometry(cover[0]), want))
        return cover[0]

    desktop = current_desktop(s)
    cover = expect_covered("at start")
    still_in_front(s, "at start", desktop)
    for name, wanted, unwanted in [
            ("_NET_WM_STATE", ["_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"], []),
            ("_NET_WM_WINDOW_TYPE", ["_NET_WM_WINDOW_TYPE_DOCK"], []),
            ("WM_PROTOCOLS", [], ["WM_TAKE_FOCUS"]),
            ("WM_HINTS", ["input or input focus: False"], [])]:
        seen = window_property(s, cover, name)
        if any(w not in seen for w in wanted) or any(u in seen for u in unwanted):
            raise Failure("the cover's %s: %s" % (name, seen.strip()))
    if cover in s.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False) and \
            "SKIP_TASKBAR" not in window_property(s, cover, "_NET_WM_STATE"):
        raise Failure("the cover is listed as an ordinary client")

    # Bindings on the cover, clicks on it over the other program's button,
    # the window manager's keys with the pointer there.
    left, top, width, height = s.window_geometry(s.other)
    steps = [("alt+right drag on the cover",
              lambda: (s.move(1500, 600), s.xdotool("keydown", "alt", "mousedown", "3"),
                       s.move(1200, 400), s.move(1100, 300), s.xdotool("mouseup", "3", "keyup", "alt"))),
             ("alt+left drag on the cover",
              lambda: (s.move(1500, 600), s.xdotool("keydown", "alt", "mousedown", "1"),
                       s.move(1300, 500), s.move(1200, 400), s.xdotool("mouseup", "1", "keyup", "alt"))),
             ("a click where the other program's button is",
              lambda: s.click(left + 30, top + height - 18)),
             ("a right click on the cover", lambda: s.click(1800, 1000, button=3)),
             ("a middle click on the cover", lambda: s.click(1800, 1000, button=2)),
             ("ctrl+escape", lambda: s.key("ctrl+Escape")),
             ("ctrl+alt+right", lambda: s.key("ctrl+alt+Right")),
             ("alt+tab", lambda: s.key("alt+Tab"))]
    for n, (name, action) in enumerate(steps):
        print("step: %s" % name, flush=True)
        action()
        digit = n % 9 + 1
        sc.show(digit)
        s.step("%s, then %d" % (name, digit), lambda: s.key(str(digit)), say(str(digit)))
        still_in_front(s, name, desktop)
        expect_covered(name)
        if s.other_proc.poll() is not None:
            raise Failure("%s: the click reached the other window: xmessage ended" % name)

    # Moved or resized by another program, the cover goes back.
    for name, words in [("moved", ["windowmove", cover, 1200, 200]),
                        ("resized", ["windowsize", cover, 300, 200])]:
        print("step: the cover %s" % name, flush=True)
        s.xdotool(*words)
        expect_covered("the cover %s" % name)

    # A monitor added: the board keeps the front.
    print("step: the right monitor goes and comes back", flush=True)
    s.run(["xrandr", "--delmonitor", MONITOR_RIGHT[0]])
    wait_for("the cover to go with its monitor", lambda: not covers(s))
    s.run(["xrandr", "--setmonitor", *MONITOR_RIGHT])
    expect_covered("the monitor back")
    still_in_front(s, "the monitor back", desktop)
    sc.show(4)
    s.step("key 4 after the monitor came back", lambda: s.key("4"), say("4"))

    # Over both monitors, the board's and the covered one.
    storm(s, STORM_SEED + 1, STORM_EVENTS)
    still_in_front(s, "after the storm", desktop)
    expect_covered("after the storm")
    s.xdotool("key", "3")
    wait_for("key 3 after the storm to be said last", lambda: s.log_lines()[-2:] == say("3"))
    s.log_pos = len(s.log_lines())
    if s.other_proc.poll() is not None:
        raise Failure("the storm reached the other program: xmessage ended")


# ---------------------------------------------------------------------------
# Keyboard layouts

RED = PALETTE[0][1]
ALTGR = "ISO_Level3_Shift+"  # xdotool holds the layout's AltGr key down, then presses the key

# Per layout: (keysyms pressed, what the board does). The keysyms are those the
# layout gives the real keys, so xdotool presses the real key codes. Lists of
# several keysyms press keys that must do nothing, then one that acts.
LAYOUTS = [
    ("us", [(["r"], ("paint", 0)), (["a"], ("paint", 9)), (["q", "z", "y"], ("paint", 2))]),
    # AZERTY follows the layout: its A (the US Q key) paints grey, its W (the
    # US Z key) white; its Q, Z and M do nothing; its top row still gives digits.
    ("fr", [(["a"], ("paint", 9)), (["w"], ("paint", 8)), (["q", "z", "m", "n"], ("paint", 7)),
            (["ampersand"], ("show", 1)), (["eacute"], ("show", 2)), (["k"], ("paint", 10))]),
    # ЙЦУКЕН: every letter key by its US name.
    ("ru", [(["Cyrillic_ka"], ("paint", 0)), (["Cyrillic_shcha"], ("paint", 1)),
            (["Cyrillic_en"], ("paint", 2)), (["Cyrillic_pe"], ("paint", 3)),
            (["Cyrillic_yeru"], ("paint", 4)), (["Cyrillic_i"], ("paint", 5)),
            (["Cyrillic_ze"], ("paint", 6)), (["Cyrillic_te"], ("paint", 7)),
            (["Cyrillic_tse"], ("paint", 8)), (["Cyrillic_ef"], ("paint", 9)),
            (["Cyrillic_el"], ("paint", 10)), (["shift+Cyrillic_ka"], ("paint", 0)),
            (["Cyrillic_es"], ("advance",)), (["Cyrillic_sha"], ("reset",)),
            (["Cyrillic_ve", "Cyrillic_a", "Cyrillic_ya", "Cyrillic_zhe", "Cyrillic_tse"],
             ("paint", 8)),
            (["3"], ("show", 3)), (["0"], ("show", 10))]),
    ("gr", [(["Greek_rho"], ("paint", 0)), (["Greek_alpha"], ("paint", 9))]),
    ("il", [(["hebrew_resh"], ("paint", 0)), (["hebrew_shin"], ("paint", 9))]),
    # AltGr changes what a letter key writes, not what it is: R, S, N, A and C
    # write ®, ß, ñ, á and © on US international, and act as without AltGr.
    ("us intl", [([ALTGR + "r"], ("paint", 0)), ([ALTGR + "s"], ("paint", 4)),
                 ([ALTGR + "n"], ("paint", 7)), ([ALTGR + "a"], ("paint", 9)),
                 ([ALTGR + "c"], ("advance",)), ([ALTGR + "q", ALTGR + "y"], ("paint", 2)),
                 ([ALTGR + "space"], ("space",))]),
    # German: ¶, ſ, ”, æ, ¢ and ĸ; its Q writes @ and E €, neither a colour.
    ("de", [([ALTGR + "r"], ("paint", 0)), ([ALTGR + "s"], ("paint", 4)),
            ([ALTGR + "n"], ("paint", 7)), ([ALTGR + "a"], ("paint", 9)),
            ([ALTGR + "c"], ("advance",)),
            ([ALTGR + "q", ALTGR + "e", ALTGR + "k"], ("paint", 10))]),
    # AltGr is the third level's shift alone, with no Mode_switch beside it.
    ("ca multix", [([ALTGR + "r"], ("paint", 0)), ([ALTGR + "s"], ("paint", 4)),
                   ([ALTGR + "a"], ("paint", 9)), ([ALTGR + "c"], ("advance",))]),
    ("de neo", [([ALTGR + "r"], ("paint", 0)), ([ALTGR + "s"], ("paint", 4)),
                ([ALTGR + "a"], ("paint", 9)), ([ALTGR + "k"], ("paint", 10))]),
    # Turkish Q: the i key gives İ with Shift and is still I; the ı key is I too.
    ("tr", [(["shift+i"], ("reset",)), (["i"], ("reset",)), (["idotless"], ("reset",)),
            (["shift+r"], ("paint", 0))]),
    # AZERTY with AltGr still follows the layout: its A (æ) paints grey.
    ("fr", [([ALTGR + "a"], ("paint", 9)), ([ALTGR + "r"], ("paint", 0)),
            ([ALTGR + "s"], ("paint", 4)), ([ALTGR + "q", ALTGR + "n"], ("paint", 7)),
            ([ALTGR + "c"], ("advance",)), ([ALTGR + "w"], ("paint", 8))]),
]


class LockedLayoutKeys:
    """Key codes pressed as they are, through XTEST, with a layout locked by
    XKB: xdotool would switch to the layout of each key it types and back."""

    USE_CORE_KEYBOARD = 0x100

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.display = ctypes.c_void_p(self.x11.XOpenDisplay(display.encode()))
        if not self.display:
            raise Failure("could not open display %s" % display)

    def lock(self, layout):
        self.x11.XkbLockGroup(self.display, self.USE_CORE_KEYBOARD, layout)
        self.x11.XSync(self.display, 0)

    def press(self, *codes):
        """Holds each key code down in turn, then lets them go in reverse."""
        for down, order in ((1, codes), (0, reversed(codes))):
            for code in order:
                self.xtest.XTestFakeKeyEvent(self.display, code, down, 0)
                self.x11.XSync(self.display, 0)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def scenario_layouts(s):
    """Latin layouts follow the layout; others act by the key's US place."""
    sc = s.scene
    resets = spaces = 0
    for layout, presses in LAYOUTS:
        print("step: setxkbmap %s" % layout, flush=True)
        xkb_layout, *variant = layout.split()
        s.run(["setxkbmap", "-layout", xkb_layout] + (["-variant"] + variant if variant else []))
        for keys, (action, *value) in presses:
            if action == "paint":
                name, colour, _ = PALETTE[value[0]]
                sc.paint(colour)
                speech = say(name)
            elif action == "show":
                sc.show(value[0])
                speech = say(number_word(value[0]))
            elif action == "advance":
                sc.advance()
                speech = say(CHANGE_WORD)
            elif action == "space":
                name, colour, _ = PALETTE[spaces % len(PALETTE)]
                spaces += 1
                sc.paint(colour)
                speech = say(name)
            else:
                resets += 1
                sc.arrange(resets)
                speech = say(RESET_WORD)
            s.step("%s: %s" % (layout, " ".join(keys)), lambda: s.key(*keys), speech)

    # Two layouts, the second one in use: AltGr with a key names it by what
    # it gives in the layout in use (XKB key codes: 92 AltGr, 24 the US Q key,
    # which AZERTY calls A).
    print("step: setxkbmap us,fr with fr locked", flush=True)
    s.run(["setxkbmap", "-layout", "us,fr"])
    keys = LockedLayoutKeys(s.display)
    try:
        keys.lock(1)
        for codes, index in [((24,), 9), ((92, 27), 0), ((92, 24), 9)]:
            name, colour, _ = PALETTE[index]
            sc.paint(colour)
            s.step("us,fr on fr: key codes %s" % "+".join(map(str, codes)),
                   lambda: keys.press(*codes), say(name))
        keys.lock(0)
    finally:
        keys.close()
    s.run(["setxkbmap", "-layout", "us"])


# ---------------------------------------------------------------------------
# A second start


class SharedRuntime(Session):
    """Every board of the run shares one runtime folder, as a desktop session's do."""

    def start_board(self):
        runtime = os.path.join(self.work, "runtime")
        os.makedirs(runtime, 0o700, exist_ok=True)
        self.args.extra_env["XDG_RUNTIME_DIR"] = runtime
        super().start_board()


def scenario_second_start(s):
    """A second start brings the running board to the front and ends at once,
    saying nothing; a board killed outright does not stop the next start."""
    sc = s.scene
    cover = (300, 250, 700, 400)  # left, top, width, height
    xmessage = spawn(["xmessage", "-geometry", "%dx%d+%d+%d" % (cover[2], cover[3], cover[0], cover[1]),
                      "-bg", "black", "-fg", "black", "cover"], env=s.env,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    s.processes.append(xmessage)
    probes = [(x, y) for x in range(cover[0] + 20, cover[0] + cover[2] - 20, 60)
              for y in range(cover[1] + 20, cover[1] + cover[3] - 20, 60)]
    print("step: another window over the board", flush=True)
    wait_for("the other window to cover part of the board",
             lambda: all(s.grab().px(x, y) == (0, 0, 0) for x, y in probes[:3]))

    print("step: second start", flush=True)
    program = s.board_argv(os.path.join(s.folder, "pindoro"))
    started = time.monotonic()
    try:
        done = subprocess.run(program, cwd=s.work, env=s.board_env, capture_output=True,
                              timeout=DEADLINE, preexec_fn=e2e_harness._die_with_harness)
    except subprocess.TimeoutExpired:
        raise Failure("second start: still running after %.0f s" % DEADLINE)
    took = time.monotonic() - started
    if done.returncode != 0 or done.stdout or done.stderr:
        raise Failure("second start: expected exit code 0 and no output, seen %d, stdout %r, "
                      "stderr %r" % (done.returncode, done.stdout[-500:], done.stderr[-500:]))
    print("second start ended after %.1f s" % took, flush=True)
    checks = sc.checks() + [("under the other window", x, y, sc.expected(x, y))
                            for x, y in probes if sc.expected(x, y) is not None]
    s.wait_screen("the running board in front again", checks)
    windows = s.run(["xdotool", "search", "--onlyvisible", "--name", "^Pindoro$"],
                    check=False).split()
    if windows != [s.window]:
        raise Failure("after the second start: windows named Pindoro %s, expected only %s"
                      % (windows, s.window))
    # Nothing said in between: the next words are those of the next key.
    sc.show(3)
    s.step("key 3", lambda: s.key("3"), say("3"))

    print("step: the board killed outright, then started again", flush=True)
    os.killpg(s.board.pid, signal.SIGKILL)
    s.board.wait(DEADLINE)
    s.start_board()
    s.scene = Scene(s.width, s.height)
    s.started()


# ---------------------------------------------------------------------------
# The command line


class QtOptions(Session):
    QT_OPTIONS = ["-qwindowgeometry", "400x300+10+10", "-platform", "offscreen",
                  "-display", ":9999", "-geometry", "400x300+10+10", "-reverse",
                  "-style", "nosuchstyle", "-qwindowtitle", "Other"]

    def board_argv(self, program):
        return [program] + self.QT_OPTIONS


def scenario_qt_options(s):
    """Qt's own options change nothing: the start-up checks held already
    (full screen, titled Pindoro, on the display of the environment)."""
    s.scene.show(6)
    s.step("key 6", lambda: s.key("6"), say("6"))


# ---------------------------------------------------------------------------
# No display

NO_DISPLAY_SENTENCE = b"Pindoro cannot start because it could not open a display.\n"


def free_display_number():
    for n in range(4400, 4500):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return n
    raise Failure("no free display number")


def run_no_display(args):
    """Without a display the board says one sentence and ends with exit code 1."""
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    folder = os.path.join(work, "program")
    os.mkdir(folder)
    program = os.path.join(folder, "pindoro")
    shutil.copy2(args.program, program)
    shutil.copy2(args.voice, os.path.join(folder, "govcapi.so"))
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    log = os.path.join(work, "voice.log")
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                         "WAYLAND_SOCKET")}
    base.update(XDG_RUNTIME_DIR=runtime, PINDORO_TEST_VOICE_LOG=log)
    cases = [("neither DISPLAY nor WAYLAND_DISPLAY", {}),
             ("DISPLAY names no X server", {"DISPLAY": ":%d" % free_display_number()}),
             ("a platform plug-in that does not exist", {"QT_QPA_PLATFORM": "nosuchplugin"}),
             ("Wayland with no compositor", {"QT_QPA_PLATFORM": "wayland",
                                             "WAYLAND_DISPLAY": "nosuch-wayland"})]
    failures = []
    for name, env in cases:
        done = subprocess.run([program], cwd=work, env=dict(base, **env), capture_output=True,
                              timeout=30)
        seen = "exit code %d, stdout %r, stderr %r" % (done.returncode, done.stdout, done.stderr)
        if done.returncode != 1 or done.stdout or done.stderr != NO_DISPLAY_SENTENCE:
            failures.append("%s: expected exit code 1 and stderr %r alone, seen %s"
                            % (name, NO_DISPLAY_SENTENCE, seen))
        else:
            print("ok: %s: %s" % (name, seen), flush=True)
    if os.path.exists(log):
        failures.append("the voice library beside the board was loaded: %s exists" % log)
    if failures:
        raise Failure("\n  ".join(failures))


# ---------------------------------------------------------------------------
# The first voice place

PRODUCT_FOLDER = "/opt/going32"

# Shell set-ups of /opt (a private tmpfs), and whether the board may use the
# library at /opt/going32 they leave. $lib is the library to put there.
FIRST_PLACES = [
    ("folder and library root's own", "mkdir -m 755 /opt/going32 && put /opt/going32 644", True),
    ("a folder anyone may write to (1777)", "mkdir -m 1777 /opt/going32 && put /opt/going32 644",
     False),
    ("a folder its group may write to", "mkdir -m 775 /opt/going32 && put /opt/going32 644", False),
    ("a library anyone may write to", "mkdir -m 755 /opt/going32 && put /opt/going32 646", False),
    ("a library its group may write to", "mkdir -m 755 /opt/going32 && put /opt/going32 664", False),
    ("a library owned by nobody", "mkdir -m 755 /opt/going32 && put /opt/going32 644 && "
     "chown %d /opt/going32/govcapi.so" % NOBODY, False),
    ("a folder owned by nobody", "mkdir -m 755 /opt/going32 && put /opt/going32 644 && "
     "chown %d /opt/going32" % NOBODY, False),
    ("/opt above it writable by anyone", "chmod 777 /opt && mkdir -m 755 /opt/going32 && "
     "put /opt/going32 644", False),
    ("a link to a folder anyone may write to", "mkdir -m 1777 /opt/open && put /opt/open 644 && "
     "ln -s /opt/open /opt/going32", False),
    ("a link to root's own folder", "mkdir -m 755 /opt/real && put /opt/real 644 && "
     "ln -s real /opt/going32", True),
]


class FirstPlace(Session):
    """Each board runs in a mount namespace of its own, with a tmpfs over /opt."""

    def __init__(self, args):
        super().__init__(args)
        self.case = FIRST_PLACES[0]

    def board_argv(self, program):
        lib = os.path.join(os.path.dirname(program), "govcapi.so")
        script = ("set -e; mount -t tmpfs -o mode=0755 pindoro-opt /opt; "
                  'put() { cp "$lib" "$1/govcapi.so"; chmod "$2" "$1/govcapi.so"; }; '
                  + self.case[1] + '; exec "$0"')
        return ["unshare", "--mount", "--propagation", "private", "--", "/usr/bin/env",
                "lib=" + lib, "/bin/sh", "-c", script, program]


def mapped_files(pid, ending):
    """The files whose name ends in `ending` that process `pid` has mapped."""
    with open("/proc/%d/maps" % pid) as f:
        return {fields[5].strip() for fields in (line.split(None, 5) for line in f)
                if len(fields) == 6 and fields[5].strip().endswith(ending)}


def scenario_first_place(s):
    """The first place is used only while no stranger can change it; otherwise
    the board goes on to the library beside itself."""
    for n, case in enumerate(FIRST_PLACES):
        name, _, trusted = case
        if n > 0:
            start_case(s, case)
        beside = os.path.join(s.folder, "govcapi.so")
        # Inside a chroot the kernel names the board's files from the host's
        # root, chroot folder first (its /opt is a mount only its namespace
        # sees): a file is told by how its name ends.
        voices = mapped_files(s.board.pid, "/govcapi.so")
        used_beside = bool(voices) and all(path.endswith(beside) for path in voices)
        used_first = bool(voices) and all("/opt/" in path and not path.endswith(beside)
                                          for path in voices)
        if trusted and not used_first:
            raise Failure("%s: expected the library in %s, mapped: %s" % (name, PRODUCT_FOLDER,
                                                                           sorted(voices)))
        if not trusted and not used_beside:
            raise Failure("%s: expected the library beside the board (%s), mapped: %s"
                          % (name, beside, sorted(voices)))
        print("ok: %s: %s" % (name, sorted(voices)[0]), flush=True)


def can_unshare():
    if os.geteuid() != 0:
        return "needs root for a mount namespace with files owned by another user"
    done = subprocess.run(["unshare", "--mount", "--propagation", "private", "--", "/bin/sh", "-c",
                           "mount -t tmpfs pindoro-opt /opt"], capture_output=True)
    if done.returncode != 0:
        return "unshare --mount failed: %s" % done.stderr.decode(errors="replace").strip()
    return None


# ---------------------------------------------------------------------------
# The Wayland child's session


class WaylandKiosk(Session):
    """packaging/pindoro-wayland-session, cage on its X11 backend inside this
    run's Xvfb, so that real key events reach cage's keyboard and, through it,
    the board. cage's headless backend cannot serve: its output stays black
    to grim (wlroots 0.16 with the pixman renderer fails the output's first
    commit), and it has no keyboard, while Debian's cage 0.1.4 offers no
    virtual keyboard for wtype. cage refuses to run as root: as root it runs
    as nobody."""

    # On a loaded machine an Alt+F4 sent through cage's X11 backend has now
    # and then left the board running for the whole wait; a second one is
    # pressed halfway.
    alt_f4_presses = 2

    def start(self):
        self.start_x()
        self.start_cage()

    def start_cage(self):
        # The session's user (nobody, when run as root) must reach every file
        # it runs, which the build tree, perhaps under root's home, may hide:
        # session, program and home lie in a folder of their own under /tmp.
        self.folder = tempfile.mkdtemp(prefix="pindoro-wayland-")
        os.chmod(self.folder, 0o755)
        user = os.path.join(self.folder, "user")
        os.mkdir(user, 0o755)
        runtime = os.path.join(user, "runtime")
        os.mkdir(runtime, 0o700)
        program = os.path.join(self.folder, "pindoro")
        shutil.copy2(self.args.program, program)
        shutil.copy2(self.args.voice, os.path.join(self.folder, "govcapi.so"))
        session = os.path.join(self.folder, "pindoro-wayland-session")
        shutil.copy2(os.path.join(self.args.source, "packaging", "pindoro-wayland-session"), session)
        self.voice_log = os.path.join(user, "voice.log")
        as_user = []
        if os.geteuid() == 0:
            for path in (user, runtime):
                os.chown(path, NOBODY, NOBODY)
            as_user = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"]
        env = {k: v for k, v in self.env.items()
               if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
        env.update(PATH=self.folder + ":/usr/bin:/bin", XDG_RUNTIME_DIR=runtime, HOME=user,
                   PINDORO_TEST_VOICE_LOG=self.voice_log, WLR_BACKENDS="x11",
                   WLR_RENDERER="pixman")
        self.board_out = os.path.join(self.work, "cage.out")
        with open(self.board_out, "wb") as out:
            self.board = spawn(as_user + ["/bin/sh", session], cwd=self.work, env=env,
                               stdout=out, stderr=subprocess.STDOUT)
        self.wayland_env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-0")
        self.wayland_env.pop("DISPLAY", None)
        wait_for("cage to open its Wayland display",
                 lambda: self.check_alive() or os.path.exists(os.path.join(runtime, "wayland-0")))
        # The screen's size is the output's, whatever cage made it; cage's
        # window lies at the X screen's origin, so pointer positions agree.
        img = wait_for("a first screenshot", self.try_grab)
        self.width, self.height = img.width, img.height
        self.scene = Scene(img.width, img.height)

    def try_grab(self):
        done = subprocess.run(["grim", "-t", "ppm", "-"], env=self.wayland_env, capture_output=True,
                              timeout=20)
        return Image.from_ppm(done.stdout) if done.returncode == 0 and done.stdout else None

    def grab(self):
        img = self.try_grab()
        if img is None:
            raise Failure("grim took no screenshot")
        return img

    def started(self):
        print("cage's output: %dx%d" % (self.width, self.height), flush=True)
        self.wait_log("start-up", START_UP_SPEECH)
        self.wait_screen("the board covering the output")



def scenario_wayland(s):
    """The board alone on cage covers the output (the start-up checks), its keys
    and edge panels work, and Alt+F4 ends the session."""
    sc = s.scene
    for key, n in [("3", 3), ("0", 10)]:
        sc.show(n)
        s.step("key " + key, lambda: s.key(key), say(number_word(n)))
    sc.paint(RED)
    s.step("key r", lambda: s.key("r"), say(PALETTE[0][0]))
    touch_edge(s, "right")
    sc.open = set()
    s.step("onto the bare board", lambda: s.move(*sc.bare_point()))


# ---------------------------------------------------------------------------

SCENARIOS = {
    "screen-changes": (ChangingScreen, scenario_screen_changes),
    "two-monitors": (TwoMonitors, scenario_two_monitors),
    "kiosk-two-monitors": (KioskTwoMonitors, scenario_kiosk_two_monitors),
    "keyboard-held": (OtherWindowFirst, scenario_keyboard_held),
    "covered-monitors": (TwoMonitorsOtherWindow, scenario_covered_monitors),
    "covers-kept": (TwoMonitorsOtherWindow, scenario_covers_kept),
    "mouse-bindings": (OtherWindowFirst, scenario_mouse_bindings),
    "mirrored": (Mirrored, scenario_mirrored),
    "board-stopped": (OtherWindowFirst, scenario_board_stopped),
    "keyboard-frozen": (OtherWindowFirst, scenario_keyboard_frozen),
    "layouts": (Session, scenario_layouts),
    "second-start": (SharedRuntime, scenario_second_start),
    "qt-options": (QtOptions, scenario_qt_options),
    "first-place": (FirstPlace, scenario_first_place),
    "wayland": (WaylandKiosk, scenario_wayland),
    "no-display": (None, None),
}

TOOLS = {"screen-changes": ["xrandr"], "two-monitors": ["xrandr"],
         "kiosk-two-monitors": ["xrandr"], "layouts": ["setxkbmap"], "second-start": ["xmessage"],
         "keyboard-held": ["xmessage", "openbox"], "keyboard-frozen": ["xmessage", "openbox"], "covered-monitors": ["xrandr", "xmessage", "openbox"],
         "covers-kept": ["xrandr", "xmessage", "xprop"], "mouse-bindings": ["xmessage", "xprop"],
         "mirrored": ["xrandr"], "board-stopped": ["xmessage", "openbox"],
         "first-place": ["unshare"], "wayland": ["cage", "grim", "Xwayland"]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scenario", choices=sorted(SCENARIOS), required=True)
    parser.add_argument("--program", required=True, help="the built board")
    parser.add_argument("--voice", required=True, help="the recording voice library")
    parser.add_argument("--source", required=True, help="the source tree (for packaging/)")
    parser.add_argument("--wm", choices=["openbox", "icewm", "fluxbox", "none"], default="none")
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--work", required=True, help="folder for logs and kept screenshots")
    args = parser.parse_args()
    args.voice_log = True
    args.env = []
    args.extra_env = {}

    needed = TOOLS.get(args.scenario, []) + ["Xvfb", "xdotool", "xwininfo", "import"]
    if args.wm != "none":
        needed.append(args.wm)
    if missing_tools(needed):
        return 1
    if args.scenario in ("first-place", "keyboard-frozen"):
        why = can_unshare() if args.scenario == "first-place" else can_trace()
        if why:
            print("SKIP: %s" % why)
            return SKIPPED

    if args.scenario == "no-display":
        return run_scenario(args, lambda: run_no_display(args))
    return run_session(args, *SCENARIOS[args.scenario])


if __name__ == "__main__":
    sys.exit(main())
