#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows board under Wine, end to end, on the X server wine-run.sh
started (DISPLAY) in the prefix it made (WINEPREFIX).

    wine_board.py board --program pindoro.exe --voice govcapi.dll --work DIR
        pindoro.exe as built, with the recording voice as c:\\going32\\govcapi.dll:
        the window covers the screen, the start-up calls are exact, keys 3 and
        R are spoken and shown, a click on a number panel works, two quick
        clicks on neighbouring number panels are two clicks, AltGr+A (á on the
        US international layout the X server is given) paints grey, and
        Alt+F4 ends the board with exit code 0.
    wine_board.py keys --program pindoro.exe --voice govcapi.dll --work DIR
        the board holds the keyboard (its low-level hook) while in front:
        the shell's keys (chords pressed as a hand does) never reach a hook
        installed before the board's, its own keys, Ctrl+Space and Alt+F4
        reach the board; minimised or moved by another program, the board
        comes back over the screen; the hook goes when another program
        comes to the front, comes back with the board, and goes at exit.
    wine_board.py scaled --program pindoro.exe --voice govcapi.dll --work DIR
        the board at 150 % (LogPixels 144) on the 1280x1024 screen: the layout
        shrunk onto it, and the last pixel column and row open the edge panels.
    wine_board.py edge-pixels --dpi N --program pindoro.exe --voice govcapi.dll
                  --show window_show.exe --work DIR
        at LogPixels N the window is the screen's rectangle exactly, its last
        column and row drawn, and a click there is a click on the control
        beside it; so again once another program has moved or minimised it.
(The setup program's scenarios, in wine_setup.py, use its Prefix and Board.)

Input goes in through xdotool, the screen comes back through ImageMagick's
import, what was spoken from the recording voice's log. Every wait has a
deadline. Only the standard library is used.
"""

import argparse
import os
import shutil
import subprocess
import sys

# The screen, the voice log and the waits are those of the end-to-end runs.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import e2e_harness  # noqa: E402
from board_screen import (BOARD, BUTTON_SIZE, BUTTONS, CHANGE_WORD, LIME, PALETTE,  # noqa: E402
                          PEACH, RESET_WORD, RING, SAMPLE_SIZE, SAMPLES, START_UP_SPEECH,
                          ScaledLayout)
from e2e_harness import Failure, Image, geometry_of, say  # noqa: E402

DEADLINE = 30.0  # seconds for any one condition; Wine starts slowly on two cores
RED = PALETTE[0][1]
GREY = PALETTE[9][1]


def wait_for(what, condition):
    return e2e_harness.wait_for(what, condition, deadline=DEADLINE, pause=0.1)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Prefix:
    """The Wine prefix of this run and the programs started in it."""

    def __init__(self, work):
        self.root = os.environ["WINEPREFIX"]
        self.drive_c = os.path.join(self.root, "drive_c")
        self.work = work
        self.voice_log = os.path.join(work, "voice.log")
        self.env = dict(os.environ, PINDORO_TEST_VOICE_LOG=windows_path(self.voice_log))

    def c(self, *parts):
        return os.path.join(self.drive_c, *parts)

    def start(self, program, launcher=()):
        """Starts `program`, through `launcher` (say start /min) when given."""
        out = open(os.path.join(self.work, "wine-output.txt"), "ab")
        return subprocess.Popen(["wine", *launcher, program], cwd=self.work, env=self.env,
                                stdout=out, stderr=subprocess.STDOUT)

    def output(self):
        with open(os.path.join(self.work, "wine-output.txt"), errors="replace") as out:
            return out.read()

    def run(self, *argv):
        """Runs a Windows program to its end, and whatever it left running."""
        code = subprocess.run(["wine", *argv], cwd=self.work, env=self.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        subprocess.run(["wineserver", "-w"], env=self.env, check=True)
        return code

    def place_voice(self, voice):
        os.makedirs(self.c("going32"), exist_ok=True)
        shutil.copyfile(voice, self.c("going32", "govcapi.dll"))

    def calls(self):
        lines = []
        try:
            with open(self.voice_log) as log:
                lines = [line.rstrip("\n") for line in log]
        except FileNotFoundError:
            pass
        return lines


def x(*argv):
    return subprocess.run(list(argv), check=True, capture_output=True, text=True).stdout


def screen_size():
    for line in x("xwininfo", "-root").splitlines():
        if line.strip().startswith("-geometry"):
            size = line.split()[1].split("+")[0]
            w, h = size.split("x")
            return int(w), int(h)
    raise Failure("no root window geometry")


def grab():
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                          check=True, capture_output=True).stdout
    return Image.from_ppm(data).px


class Board:
    """One run of pindoro.exe, judged from the screen and the voice log."""

    def __init__(self, prefix, program, launcher=()):
        self.prefix = prefix
        self.width, self.height = screen_size()
        self.logged = 0
        self.process = prefix.start(program, launcher)

    def alive(self):
        if self.process.poll() is not None:
            raise Failure("the board ended early with exit code %d" % self.process.returncode)

    def expect_calls(self, step, expected):
        want = self.logged + len(expected)

        def arrived():
            self.alive()
            return len(self.prefix.calls()) >= want

        try:
            wait_for(step + ": the voice calls", arrived)
        except Failure:
            pass
        seen = self.prefix.calls()[self.logged:]
        if seen != expected:
            raise Failure("%s: expected the voice calls %s, heard %s" % (step, expected, seen))
        self.logged += len(expected)
        print("ok: %s: %s" % (step, " | ".join(expected)), flush=True)

    def expect_screen(self, step, points):
        """Waits until every (x, y, colour) of `points` shows on the screen."""
        last = []

        def shown():
            self.alive()
            px = grab()
            last[:] = [(x_, y_, want, px(x_, y_)) for x_, y_, want in points if px(x_, y_) != want]
            return not last

        try:
            wait_for(step, shown)
        except Failure:
            raise Failure("%s: pixels %s" % (step, ", ".join(
                "(%d,%d) %s, expected %s" % (x_, y_, seen, want) for x_, y_, want, seen in last)))
        print("ok: " + step, flush=True)

    def started(self, calls=True, scaled=False, corners=True):
        def window():
            self.alive()
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Pindoro$"],
                                   capture_output=True, text=True).stdout.split()
            return found[0] if found else None

        wid = wait_for("the board's window to be mapped", window)
        self.window = wid

        def geometry():
            return geometry_of(x("xwininfo", "-id", wid))

        # The screen's rectangle exactly, at every scale: neither a device
        # pixel short of it nor one over a neighbouring monitor.
        want = (0, 0, self.width, self.height)
        try:
            wait_for("the window to cover the screen", lambda: geometry() == want)
        except Failure:
            raise Failure("window geometry %s, expected %s" % (geometry(), want))
        print("ok: window %s covers the %dx%d screen: %s" % (wid, self.width, self.height, geometry()),
              flush=True)
        w, h = self.width, self.height
        # The bare board shows in all four corners' reach, inside the closed
        # edge panels; the starting look's circles are elsewhere.
        corners = [(20, h - 20, BOARD), (w - 20, h - 20, BOARD), (w - 20, 20, BOARD)]
        # Scaled, the bottom row of shapes reaches down to that height.
        if corners:
            self.expect_screen("the board drawn over the whole screen",
                               corners + ([] if scaled else [(w // 2, h - 20, BOARD)]))
        if calls:
            self.expect_calls("start-up", START_UP_SPEECH)
        # Keys go where the pointer is: no window manager hands out the focus.
        x("xdotool", "mousemove", str(w // 2), str(h - 40))

    def key(self, step, keys, spoken, points=()):
        x("xdotool", "key", "--delay", "50", *keys)
        self.expect_calls(step, spoken)
        if points:
            self.expect_screen(step + ": shown", points)

    def number_panel(self, n):
        """Opens the left edge panel under the pointer and clicks number n."""
        row = self.height // 10
        y = 1 + (n - 1) * row + row // 2
        x("xdotool", "mousemove", "0", str(y))
        self.expect_screen("the number panel opened", [(50, y - row // 3, PEACH)])
        x("xdotool", "mousemove", "50", str(y), "click", "1")
        self.expect_calls("click on number panel %d" % n, say(str(n)))

    def quit(self, calls=True):
        x("xdotool", "key", "alt+F4")
        try:
            code = self.process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure("Alt+F4: the board still runs after %.0f s" % DEADLINE)
        if code != 0:
            raise Failure("Alt+F4: exit code %d, expected 0" % code)
        if calls:
            self.expect_calls("shutdown", ["stop"])
        print("ok: Alt+F4 ended the board with exit code 0", flush=True)


def scenario_board(args, prefix):
    prefix.place_voice(args.voice)
    # Wine takes its keyboard layout from the X server's as the program starts.
    x("setxkbmap", "-layout", "us", "-variant", "intl")
    board = Board(prefix, os.path.abspath(args.program))
    board.started()
    w, h = board.width, board.height
    # Three circles at the starting look's places; the fourth place is bare.
    board.key("key 3", ["3"], say("3"), [(128 + 200 * 3 + 84, 108 + 150 + 84, BOARD)])
    board.key("key R", ["r"], say("紅色"), [(128 + 84, 108 + 84, RED), (328 + 84, 158 + 84, RED)])
    board.number_panel(5)
    # Two pixels apart across the border of number panels 1 and 2: a double
    # click to the system, two clicks to the board.
    border = h // 10
    x("xdotool", "mousemove", "50", str(border), "click", "1",
      "mousemove", "50", str(border + 2), "click", "1")
    board.expect_calls("quick clicks across number panels 1 and 2", say("1") + say("2"))
    # AltGr is Ctrl+Alt on Windows; the key is still A.
    board.key("AltGr+A", ["ISO_Level3_Shift+a"], say("灰色"), [(128 + 84, 108 + 84, GREY)])
    board.quit()


def scenario_scaled(args, prefix):
    """150 %: Qt scales the board by 1.5 and the board shrinks its layout onto
    the 853x683 logical pixels left."""
    prefix.place_voice(args.voice)
    if prefix.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                  "REG_DWORD", "/d", "144", "/f") != 0:
        raise Failure("could not set LogPixels 144")
    board = Board(prefix, os.path.abspath(args.program))
    board.started(scaled=True)
    w, h = board.width, board.height
    lay = ScaledLayout(w, h, 1.5)

    def probes(box, colour, reach=0.35):
        left, top, bw, bh = box
        cx, cy = left + bw / 2, top + bh / 2
        return [(int(cx + dx * bw), int(cy + dy * bh), colour)
                for dx, dy in [(0, 0), (-reach, 0), (reach, 0), (0, -reach), (0, reach)]]

    shapes = [p for i in range(10) for p in probes(lay.shape(i), RING[i])]
    if any(not (0 <= x_ < w and 0 <= y_ < h) for x_, y_, _ in shapes):
        raise Failure("the scaled layout's shapes reach off the %dx%d screen" % (w, h))
    board.expect_screen("every shape on the screen, the bottom row too", shapes)

    bare = (int(lay.dev(312)), int(lay.dev(382)))  # between the first two columns
    inside_right = w - 1 - int(lay.dev(40))
    swatches = [(inside_right, int((k + 0.5) * h / 11), colour)
                for k, (_, colour, _) in enumerate(PALETTE)]
    x("xdotool", "mousemove", *map(str, bare))
    board.expect_screen("the pointer on the bare board", [bare + (BOARD,)])
    x("xdotool", "mousemove", str(w - 1), str(h // 2))
    board.expect_screen("the pointer at x = %d opens the colours" % (w - 1), swatches)
    name, _, _ = PALETTE[5]
    x("xdotool", "mousemove", str(inside_right), str(int(5.5 * h / 11)), "click", "1")
    board.expect_calls("click the %s swatch" % name, say(name))

    x("xdotool", "mousemove", *map(str, bare))
    board.expect_screen("the colours closed", [(inside_right, int(lay.dev(60)), BOARD)])
    x("xdotool", "mousemove", "0", str(h - 1))
    board.expect_screen("the pointer at y = %d opens the numbers" % (h - 1),
                        [(3, int(k * h / 10 + 3), PEACH) for k in range(10)])

    x("xdotool", "mousemove", *map(str, bare))
    board.expect_screen("the numbers closed", [(int(lay.dev(40)), int(lay.dev(60)), BOARD)])
    x("xdotool", "mousemove", str(w // 2), "0")
    top = [p for left, y in SAMPLES.values()
           for p in probes(lay.box(left, y, SAMPLE_SIZE, SAMPLE_SIZE), LIME, 0.3)]
    for left, y in BUTTONS.values():
        bl, bt, bw, _ = lay.box(left, y, *BUTTON_SIZE)
        top += [(int(bl + 3), int(bt + 3), PEACH), (int(bl + bw - 4), int(bt + 3), PEACH)]
    board.expect_screen("the top strip open, its samples and buttons on the screen", top)
    bl, bt, bw, bh = lay.box(*BUTTONS["reset"], *BUTTON_SIZE)
    x("xdotool", "mousemove", str(int(bl + bw - 6)), str(int(bt + bh / 2)), "click", "1")
    board.expect_calls("click 回到原來的樣子", say("十") + say(RESET_WORD))
    board.quit()


EDGE_DARK = (160, 160, 160)  # the edge strips' dark edge line


def expect_edges_drawn(board, step):
    """The last column is the right strip's (its dark edge line, or its fill
    where the scale rounds the line off it); the last row is the board's or
    a shape's, none of them black at the start. Never what the window would
    leave undrawn, which Wine shows black."""
    w, h = board.width, board.height
    wrong = []

    def drawn():
        board.alive()
        px = grab()
        wrong[:] = ["(%d, %d) %s" % (w - 1, y, px(w - 1, y)) for y in (h // 4, h // 2, 3 * h // 4)
                    if px(w - 1, y) not in (EDGE_DARK, PEACH)]
        wrong.extend("(%d, %d) black" % (x_, h - 1)
                     for x_ in (w // 3, w // 2, 2 * w // 3) if px(x_, h - 1) == (0, 0, 0))
        return not wrong

    try:
        wait_for(step, drawn)
    except Failure:
        raise Failure("%s: %s" % (step, ", ".join(wrong)))
    print("ok: " + step, flush=True)


def scenario_edge_pixels(args, prefix):
    """At one of Windows' display scales (LogPixels --dpi) the window covers
    the screen to its last device pixel, drawn, and a click there, on an edge
    strip's own edge line, goes to the swatch, number or button beside it;
    moved and minimised by another program, it comes back so."""
    prefix.place_voice(args.voice)
    if prefix.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                  "REG_DWORD", "/d", str(args.dpi), "/f") != 0:
        raise Failure("could not set LogPixels %d" % args.dpi)
    scale = args.dpi / 96
    show = os.path.abspath(args.show)
    board = Board(prefix, os.path.abspath(args.program))
    board.started(scaled=scale, corners=False)
    w, h = board.width, board.height
    lay = ScaledLayout(w, h, scale)
    bare = (w // 2, h // 2)
    inside_right = w - 1 - int(lay.dev(40))
    x("xdotool", "mousemove", *map(str, bare))
    expect_edges_drawn(board, "the last column and row drawn")

    def click_last_column(k, step=""):
        name, colour, _ = PALETTE[k]
        y = int((k + 0.5) * h / 11)
        x("xdotool", "mousemove", str(w - 1), str(y))
        board.expect_screen(step + "the pointer at x = %d opens the colours" % (w - 1),
                            [(inside_right, y, colour)])
        x("xdotool", "click", "1")
        board.expect_calls(step + "click at x = %d beside %s" % (w - 1, name), say(name))

    for k in (0, 10):  # along the last column, the colours kept open
        click_last_column(k)
    x("xdotool", "mousemove", *map(str, bare))
    x("xdotool", "mousemove", "0", str(h - 1))
    board.expect_screen("the pointer at y = %d opens the numbers" % (h - 1),
                        [(int(lay.dev(12)), int(9.5 * h / 10), PEACH)])
    x("xdotool", "click", "1")
    board.expect_calls("click at (0, %d) beside number 10" % (h - 1), say("十"))
    bl, bt, bw, bh = lay.box(*BUTTONS["change"], *BUTTON_SIZE)
    x("xdotool", "mousemove", *map(str, bare))
    x("xdotool", "mousemove", str(int(bl + bw / 2)), "0")
    board.expect_screen("the pointer at y = 0 opens the top strip",
                        [(int(bl + bw / 2), int(bt + bh - 3 * scale), PEACH)])
    x("xdotool", "click", "1")
    board.expect_calls("click at y = 0 above 全部變一個顏色", say(CHANGE_WORD))

    # Another program's hand: each time back over the whole screen.
    want = {"iconic": False, "foreground": True, "rect": (0, 0, w, h)}
    for step, hand in [("moved", lambda: x("xdotool", "windowmove", board.window, "200", "150")),
                       ("minimised", lambda: subprocess.run(["wine", show, "minimise"],
                                                            env=prefix.env, check=True,
                                                            capture_output=True))]:
        x("xdotool", "mousemove", *map(str, bare))
        hand()
        try:
            wait_for("the board back over the screen", lambda: board_state(prefix, show) == want)
        except Failure:
            raise Failure("%s: the board is %s, expected %s"
                          % (step, board_state(prefix, show), want))
        print("ok: %s by another program, the board is back over the whole screen" % step,
              flush=True)
        expect_edges_drawn(board, step + ": the last column and row drawn")
        click_last_column(5, step + ": ")
    board.quit()


# What the board logs as it takes and lets go of the keyboard (pindoro.keyboard).
HELD, LET_GO = "keyboard held", "keyboard let go"


def keyboard_log(prefix):
    """The hook's lines of the log (where the system has shortcut keys to
    turn off, the log says so too)."""
    lines = [line.split(": ", 1)[1] for line in prefix.output().splitlines()
             if line.startswith("pindoro.keyboard: ")]
    return [line for line in lines if line in (HELD, LET_GO)]


def expect_keyboard_log(prefix, step, expected):
    try:
        wait_for(step, lambda: keyboard_log(prefix) == expected)
    except Failure:
        raise Failure("%s: the board's keyboard log %s, expected %s"
                      % (step, keyboard_log(prefix), expected))
    print("ok: %s: %s" % (step, " | ".join(expected)), flush=True)


def focused_window():
    return x("xdotool", "getwindowfocus", "-f").strip()


# Keys the hook keeps from the shell, with the virtual-key code the shell
# would see: each is followed by a key of the board's, of which only the
# words are heard, so the first never reached the board (Alt+Space would
# paint, and the window menu would hold up the keys after it), the board is
# still in front, and a hook installed before the board's (key_watch.exe)
# never saw it.
SWALLOWED = [("alt+space", 0x20), ("alt+Tab", 0x09), ("shift+alt+Tab", 0x09),
             ("alt+Escape", 0x1B), ("ctrl+Escape", 0x1B), ("ctrl+shift+Escape", 0x1B),
             ("super", 0x5B), ("Super_R", 0x5C), ("Menu", 0x5D), ("Print", 0x2C),
             ("alt+Print", 0x2C), ("XF86Mail", 0xB4), ("XF86Back", 0xA6), ("XF86Search", 0xAA),
             ("XF86AudioPlay", 0xB3), ("XF86AudioNext", 0xB0), ("XF86AudioMedia", 0xB5),
             # Wine's X keyboard gives these no key code of their own (the
             # calculator key arrives as F13): sent through SendInput.
             ("send:AC", 0xAC), ("send:B6", 0xB6), ("send:B7", 0xB7)]
# Keys the shell keeps seeing: the volume is the parent's.
PASSED = [("XF86AudioRaiseVolume", 0xAF)]


KEY_SEND = [None, None]  # key_send.exe and the environment to run it in


def press(chord):
    """A chord as a hand presses it: each modifier down, a pause, the key, the
    modifiers up. Sent in one go (xdotool key alt+Tab), Wine's view of the
    modifiers lags behind the key, and the chord would reach the board
    whether or not a hook keeps it. "send:VK" goes through SendInput."""
    if chord.startswith("send:"):
        subprocess.run(["wine", KEY_SEND[0], chord[5:]], env=KEY_SEND[1], check=True,
                       capture_output=True)
        return
    *held, key = chord.split("+")
    argv = []
    for modifier in held:
        argv += ["keydown", modifier, "sleep", "0.1"]
    argv += ["key", key]
    for modifier in reversed(held):
        argv += ["sleep", "0.1", "keyup", modifier]
    x("xdotool", *argv)


class KeyWatch:
    """key_watch.exe: the keys that reach a low-level hook installed before
    the board's, as the shell's would."""

    def __init__(self, prefix, program):
        self.path = os.path.join(prefix.work, "keys-seen.txt")
        with open(self.path, "w") as out:
            self.process = subprocess.Popen(["wine", program], cwd=prefix.work, env=prefix.env,
                                            stdout=out, stderr=subprocess.DEVNULL)
        wait_for("the key watcher's hook", lambda: "ready" in self.lines())

    def lines(self):
        with open(self.path) as seen:
            return [line.strip() for line in seen]

    def mark(self):
        return len(self.lines())

    def seen(self, mark, vk):
        return [line for line in self.lines()[mark:] if line.endswith(" %02X" % vk)]

    def expect(self, step, mark, vk, wanted):
        """Waits for key vk past `mark` when `wanted`; else checks it is absent
        once the key after it (the board's digit) has come."""
        if wanted:
            try:
                wait_for(step, lambda: self.seen(mark, vk))
            except Failure:
                raise Failure("%s: the hook before the board's never saw key %02X; it saw %s"
                              % (step, vk, self.lines()[mark:]))
        elif self.seen(mark, vk):
            raise Failure("%s: key %02X reached the hook before the board's: %s"
                          % (step, vk, self.lines()[mark:]))

    def calibrate(self):
        """Every key of the tables reaches the watcher while its own window is
        in front: Wine knows each key, and the test sees what the hook keeps."""
        x("xdotool", "mousemove", "100", "100")
        unseen = []
        for chord, vk in SWALLOWED + PASSED:
            mark = self.mark()
            press(chord)
            try:
                self.expect("with no board, %s" % chord, mark, vk, True)
            except Failure as failure:
                unseen.append(str(failure))
        if unseen:
            raise Failure("; ".join(unseen))
        print("ok: with no board in front, the watcher sees all %d keys"
              % len(SWALLOWED + PASSED), flush=True)


def board_state(prefix, show):
    run = subprocess.run(["wine", show, "state"], env=prefix.env, capture_output=True, text=True)
    out = run.stdout.split()
    if len(out) != 9:
        return "no board's window (exit code %d, %r)" % (run.returncode, run.stdout)
    return {"iconic": out[1] == "1", "foreground": out[3] == "1",
            "rect": tuple(int(v) for v in out[5:])}


def scenario_keys(args, prefix):
    prefix.place_voice(args.voice)
    prefix.env["WINEQT_LOGGING_RULES"] = "pindoro.keyboard.debug=true"
    KEY_SEND[:] = [os.path.abspath(args.send), prefix.env]
    watch = KeyWatch(prefix, os.path.abspath(args.watch))
    watch.calibrate()
    show = os.path.abspath(args.show)
    # Out of the way, or the system would bring it to the front, not the
    # board, once notepad below has closed.
    subprocess.run(["wine", show, "hide", "key watch"], env=prefix.env, check=True,
                   capture_output=True)
    board = Board(prefix, os.path.abspath(args.program))
    board.started()
    own = focused_window()
    expect_keyboard_log(prefix, "the hook installed with the board in front", [HELD])
    digit_vk = 0x30

    def kept(chord, vk, n):
        digit = str(n % 9 + 1)
        mark = watch.mark()
        press(chord)
        board.key(chord + ", then " + digit, [digit], say(digit))
        watch.expect(chord + ": the digit after it", mark, digit_vk + int(digit), True)
        watch.expect(chord, mark, vk, False)
        if focused_window() != own:
            raise Failure("after %s: the focus is on window %s, not the board's %s"
                          % (chord, focused_window(), own))

    for n, (chord, vk) in enumerate(SWALLOWED):
        kept(chord, vk, n)
    for chord, vk in PASSED:
        mark = watch.mark()
        press(chord)
        watch.expect("%s with the board in front" % chord, mark, vk, True)
    print("ok: %d keys kept from the shell, %d passed" % (len(SWALLOWED), len(PASSED)), flush=True)

    # Moved by another program, the board goes back over the screen.
    x("xdotool", "windowmove", board.window, "200", "150")
    want = (0, 0, board.width, board.height)

    def geometry():
        return geometry_of(x("xwininfo", "-id", board.window))

    try:
        wait_for("the board back over the screen", lambda: geometry() == want)
    except Failure:
        raise Failure("moved: window geometry %s, expected %s" % (geometry(), want))
    print("ok: moved by another program, the board is back over the screen", flush=True)

    # Minimised by another program, likewise, and in front again.
    subprocess.run(["wine", show, "minimise"], env=prefix.env, check=True, capture_output=True)
    up = {"iconic": False, "foreground": True, "rect": want}
    try:
        wait_for("the board back from the minimise", lambda: board_state(prefix, show) == up)
    except Failure:
        raise Failure("minimised: the board is %s, expected %s" % (board_state(prefix, show), up))
    expect_keyboard_log(prefix, "the hook let go while minimised, back with the board",
                        [HELD, LET_GO, HELD])
    x("xdotool", "mousemove", str(board.width // 2), str(board.height - 40))
    kept("alt+Tab", 0x09, 3)
    print("ok: minimised by another program, the board is back over the screen, in front",
          flush=True)

    # Alt+Space, then C would close the board through the window menu; C is
    # the board's own key instead.
    press("alt+space")
    board.key("alt+space, then c", ["c"], say(CHANGE_WORD))
    # The Windows key held while R goes by: the shell never saw it, the board sees R.
    mark = watch.mark()
    press("super+r")
    board.expect_calls("super+r", say(PALETTE[0][0]))
    board.expect_screen("super+r: shown", [(128 + 84, 108 + 84, RED)])
    watch.expect("super+r", mark, 0x5B, False)
    # Ctrl+Space is the input method's, and reaches the board as a space.
    press("ctrl+space")
    board.expect_calls("ctrl+space", say(PALETTE[0][0]))

    # Another program in front: the hook goes, and comes back with the board.
    other = prefix.start("notepad")
    expect_keyboard_log(prefix, "the hook removed with notepad in front",
                        [HELD, LET_GO, HELD, LET_GO])
    # Closed as its close button would, which the board's cover leaves out of reach.
    subprocess.run(["wine", "taskkill", "/im", "notepad.exe"], env=prefix.env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=DEADLINE)
    try:
        other.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        raise Failure("notepad did not end on taskkill")
    expect_keyboard_log(prefix, "the hook back with the board", [HELD, LET_GO] * 2 + [HELD])
    kept("alt+space", 0x20, 6)
    board.quit()
    expect_keyboard_log(prefix, "the hook removed at exit", [HELD, LET_GO] * 3)
    watch.process.kill()


def scenario_minimised(args, prefix):
    """Started minimised without activation, as a shortcut set to run
    minimised asks: the board runs and stays minimised; a second start brings
    it over the screen."""
    prefix.place_voice(args.voice)
    program = os.path.abspath(args.program)
    # The launcher waits for the board and ends with its exit code.
    board = Board(prefix, program, (os.path.abspath(args.launcher),))
    board.expect_calls("start-up", START_UP_SPEECH)
    w, h = board.width, board.height
    corners = [(20, h - 20), (w - 20, h - 20), (w - 20, 20)]
    for _ in range(6):
        board.alive()
        px = grab()
        covered = [(x_, y_) for x_, y_ in corners if px(x_, y_) == BOARD]
        if len(covered) == len(corners):
            raise Failure("the board came over the screen although started minimised")
        subprocess.run(["sleep", "0.5"], check=True)
    print("ok: the board stays minimised", flush=True)
    second = prefix.start(program)
    try:
        code = second.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        raise Failure("the second start still runs after %.0f s" % DEADLINE)
    if code != 0:
        raise Failure("the second start ended with exit code %d, expected 0" % code)
    board.expect_screen("a second start brings the board over the screen",
                        [(x_, y_, BOARD) for x_, y_ in corners])
    x("xdotool", "mousemove", str(w // 2), str(h - 40))
    board.key("key 3", ["3"], say("3"))
    board.quit()


def run_scenario(scenarios, args):
    """Runs scenarios[args.scenario](args, prefix) in a prefix of its own in
    args.work; the exit code: 0 when it passed."""
    if "WINEPREFIX" not in os.environ or "DISPLAY" not in os.environ:
        sys.exit("run through wine-run.sh with PINDORO_WINE_DISPLAY=xvfb")
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    prefix = Prefix(args.work)
    try:
        scenarios[args.scenario](args, prefix)
    except Failure as failure:
        print("FAIL: %s" % failure, flush=True)
        output = os.path.join(args.work, "wine-output.txt")
        if os.path.exists(output):
            print("Wine's output:\n" + open(output, errors="replace").read()[-3000:], flush=True)
        return 1
    print("PASS: %s" % args.scenario, flush=True)
    return 0


SCENARIOS = {"board": scenario_board, "keys": scenario_keys, "minimised": scenario_minimised,
             "scaled": scenario_scaled, "edge-pixels": scenario_edge_pixels}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--program")
    parser.add_argument("--voice", required=True)
    parser.add_argument("--launcher", help="what starts the board minimised")
    parser.add_argument("--watch", help="key_watch.exe (keys)")
    parser.add_argument("--show", help="window_show.exe (keys, edge-pixels)")
    parser.add_argument("--send", help="key_send.exe (keys)")
    parser.add_argument("--work", required=True)
    parser.add_argument("--dpi", type=int, default=96, help="LogPixels, for edge-pixels")
    return run_scenario(SCENARIOS, parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
