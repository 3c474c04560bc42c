#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later

"""End-to-end runs of the real board on a real X server.

Each run starts its own X server (e2e_harness.py) and a copy of the built
board in a fresh folder with the chosen voice library beside it as
govcapi.so, then checks the screen against the scene of board_screen.py and
what was spoken against the recording voice library's log.
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_screen import (BOARD, BUTTON_SIZE, BUTTONS, CHANGE_WORD, COLOUR_NAME, KIND_WORD, PALETTE,  # noqa: E402
                          LIME, PEACH, RESET_WORD, RING, SAMPLE_SIZE, SAMPLES, SHAPE_SIZE,
                          START_UP_SPEECH, ScaledLayout, Scene,
                          number_word)
from e2e_harness import (DEADLINE, START_DEADLINE, Failure, XSession, missing_tools,  # noqa: E402
                         run_session, say, spawn, stop_process, wait_for)


class Session(XSession):
    """One X server, perhaps a window manager, and one running board."""

    def __init__(self, args):
        super().__init__(args)
        self.board = None
        self.folder = None
        self.window = None
        self.scene = Scene(self.width, self.height)

    def start(self):
        super().start()
        self.start_board()

    def close(self):
        stop_process(self.board)
        super().close()
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)

    def start_board(self):
        # A fresh folder of its own, inside the work folder so that even a
        # killed run leaves nothing behind elsewhere.
        self.folder = tempfile.mkdtemp(prefix="program-", dir=self.work)
        program = os.path.join(self.folder, "pindoro")
        shutil.copy2(self.args.program, program)
        if self.args.voice:
            shutil.copy2(self.args.voice, os.path.join(self.folder, "govcapi.so"))
            # Our library's espeak-ng and its data come with it, as installed.
            beside = os.path.dirname(os.path.abspath(self.args.voice))
            if os.path.exists(os.path.join(beside, "libespeak-ng.so.1")):
                shutil.copy2(os.path.join(beside, "libespeak-ng.so.1"), self.folder)
                shutil.copytree(os.path.join(beside, "espeak-ng-data"),
                                os.path.join(self.folder, "espeak-ng-data"))
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(self.env, PINDORO_TEST_VOICE_LOG=self.voice_log, XDG_RUNTIME_DIR=runtime)
        env.update(self.args.extra_env)
        self.board_env = env
        self.board_out = os.path.join(self.work, "board.out")
        with open(self.board_out, "wb") as out:
            # Started from the work folder: the board must find its voice beside itself.
            self.board = spawn(self.board_argv(program), cwd=self.work, env=env, stdout=out,
                               stderr=subprocess.STDOUT)

    def board_argv(self, program):
        """The command that starts the board; other suites may wrap or extend it."""
        return [program]

    # -- tools ---------------------------------------------------------------

    def check_alive(self):
        if self.board.poll() is not None:
            raise Failure("the board ended early with exit code %d; its output:\n%s"
                          % (self.board.returncode, self.board_output()))

    def board_output(self):
        with open(self.board_out, "rb") as f:
            return f.read()[-3000:].decode(errors="replace")

    # -- waiting for the screen and the voice --------------------------------

    def wait_screen(self, step, checks=None, extra=None):
        """Waits until the screen shows the scene (or `checks`, if given)."""
        return super().wait_screen(step, self.scene.checks() if checks is None else checks, extra)

    def step(self, name, action, speech=(), contents=False):
        """Does one thing to the board, then waits until it has said and shown
        what the scene (already brought up to date by the caller) says."""
        print("step:", name, flush=True)
        action()
        self.wait_log(name, list(speech))
        extra = (lambda img: self.scene.caption_problems(img)) if contents else None
        return self.wait_screen(name, self.scene.checks(contents), extra)

    # -- the parts every run has ---------------------------------------------

    def started(self):
        """The window covers the screen, is titled Pindoro, shows the starting
        look and has said the starting look's words and the welcome. Under a
        scale factor the look is the scaled scenario's to judge."""
        def find():
            self.check_alive()
            out = self.run(["xdotool", "search", "--onlyvisible", "--name", "^Pindoro$"], check=False)
            return out.split()

        self.window = wait_for("the board's window to be mapped", find, START_DEADLINE)[0]

        def geometry():
            return self.window_geometry(self.window)

        want = (0, 0, self.width, self.height)

        def covers(seen):
            scale = getattr(self.args, "scale", 1)
            if scale == 1:
                return seen == want
            # The smallest logical size that reaches the screen's last pixel
            # may reach past it, by less than a logical pixel.
            return seen[:2] == (0, 0) and all(0 <= seen[k] - want[k] <= math.ceil(scale)
                                              for k in (2, 3))

        try:
            wait_for("the window to cover the screen", lambda: covers(geometry()))
        except Failure:
            raise Failure("window geometry: expected %s, seen %s" % (want, geometry()))
        for prop in ("WM_NAME", "_NET_WM_NAME"):
            out = self.run(["xprop", "-id", self.window, prop])
            if not out.strip().endswith('= "Pindoro"'):
                raise Failure("window title: expected %s = \"Pindoro\", seen %s" % (prop, out.strip()))
        self.wait_log("start-up", START_UP_SPEECH)
        if getattr(self.args, "scale", 1) == 1:
            self.wait_screen("start-up look")
        print("started: window %s covers the screen" % self.window, flush=True)

    # How many times Alt+F4 is pressed before a board still running fails.
    alt_f4_presses = 1

    def quit(self):
        """Alt+F4 ends the board with exit code 0; its voice is stopped last."""
        print("step: Alt+F4", flush=True)
        for press in range(self.alt_f4_presses):
            self.key("alt+F4")
            try:
                code = self.board.wait(DEADLINE / self.alt_f4_presses)
                break
            except subprocess.TimeoutExpired:
                if press + 1 == self.alt_f4_presses:
                    raise Failure("Alt+F4: the board was still running after %.0f s" % DEADLINE)
                print("  the board still running: Alt+F4 once more", flush=True)
        if code != 0:
            raise Failure("Alt+F4: expected exit code 0, seen %d; output:\n%s" % (code, self.board_output()))
        if self.logged:
            self.wait_log("shutdown", ["stop"])
            rest = self.log_lines()[self.log_pos:]
            if rest:
                raise Failure("shutdown: nothing more expected in the voice log, seen %s" % rest)
        elif os.path.exists(self.voice_log):
            raise Failure("a voice log was written although no recording library was beside the "
                          "board: %s" % self.log_lines()[:6])


# ---------------------------------------------------------------------------
# Scenarios

def scenario_keys(s):
    """Every key of the keys table, one after another; the screen and the
    voice follow each."""
    sc = s.scene

    def press(name, keys, change, speech):
        change()
        s.step(name, lambda: s.key(*keys), speech)

    for key, n in [("1", 1), ("2", 2), ("3", 3), ("4", 4), ("5", 5), ("6", 6), ("7", 7),
                   ("8", 8), ("9", 9), ("0", 10), ("shift+3", 3), ("ctrl+4", 4), ("shift+8", 8)]:
        press("key " + key, [key], lambda: sc.show(n), say(number_word(n)))

    # The keypad's digits do nothing: only the colour key pressed after them shows.
    keypad = ["KP_%d" % d for d in range(10)] + ["KP_End", "KP_Next", "KP_Insert"]
    press("keypad digits, then g", keypad + ["g"], lambda: sc.paint(PALETTE[3][1]), say("綠色"))

    for name, colour, letter in PALETTE:
        press("key " + letter, [letter], lambda: sc.paint(colour), say(name))
    press("key shift+r", ["shift+r"], lambda: sc.paint(PALETTE[0][1]), say("紅色"))

    for turn in range(12):
        name, colour, _ = PALETTE[turn % 11]
        press("space %d" % (turn + 1), ["space"], lambda: sc.paint(colour), say(name))

    for turn, key in enumerate(["i", "F1", "I"], start=1):
        press("key " + key, [key], lambda: sc.arrange(turn), say(RESET_WORD))
    for key in ["c", "F2"]:
        press("key " + key, [key], sc.advance, say(CHANGE_WORD))

    for key, kind in [("F6", "round"), ("F7", "square"), ("F5", "circle"), ("F7", "square")]:
        def change(kind=kind):
            sc.kind = kind
        press("key " + key, [key], change, say(KIND_WORD[kind]))

    unmapped = ["x", "q", "Return", "Escape", "F3", "F4", "F8", "comma", "BackSpace", "minus"]
    press("unmapped keys, then y", unmapped + ["y"], lambda: sc.paint(PALETTE[2][1]), say("黃色"))


def touch_edge(s, side, contents=True):
    sc = s.scene
    bare = sc.bare_point()
    if sc.open:
        sc.open = set()
        s.step("back to the bare board", lambda: s.move(*bare))
    point = {"left": (0, sc.height // 2), "right": (sc.width - 1, sc.height // 2),
             "top": (sc.width // 2, 0)}[side]
    sc.open = {side}
    s.step("touch the %s edge" % side, lambda: s.move(*point), contents=contents)


def scenario_panels(s):
    """The edge panels open under the pointer and close over the bare board;
    their numbers, swatches, samples and buttons do what they show."""
    sc = s.scene
    for side in ["left", "right", "top"]:
        touch_edge(s, side)
    sc.open = set()
    s.step("onto the bare board", lambda: s.move(*sc.bare_point()))

    def number_point(n):
        return 50, sc.number_top(n - 1) + sc.number_height() // 2

    touch_edge(s, "left", contents=False)
    sc.show(5)
    s.step("click number panel 5", lambda: s.click(*number_point(5)), say("5"))
    # A double click counts once; the single click after it shows that it was
    # taken, and that nothing came of its second press.
    sc.show(7)
    s.step("double click number panel 3, click number panel 7",
           lambda: (s.click(*number_point(3), repeat=2), s.click(*number_point(7))),
           say("3") + say("7"))
    # Two quick clicks a few pixels apart, across the border of two number
    # panels: Qt calls the second a double click, yet both panels count.
    sc.show(2)
    above, below = sc.number_top(1) - 2, sc.number_top(1) + 2
    s.step("quick clicks on number panels 1 and 2, across their border",
           lambda: s.xdotool("mousemove", 50, above, "click", 1, "mousemove", 50, below, "click", 1),
           say("1") + say("2"))

    touch_edge(s, "right", contents=False)
    for k in [5, 10, 7]:
        name, colour, _ = PALETTE[k]
        sc.paint(colour)
        s.step("click the %s swatch" % name,
               lambda: s.click(sc.width - 50, sc.swatch_top(k) + sc.swatch_height() // 2), say(name))

    touch_edge(s, "top", contents=False)
    for kind in ["square", "round", "circle", "square"]:
        left, top = SAMPLES[kind]
        sc.kind = kind
        s.step("click the %s sample" % kind, lambda: s.click(left + 32, top + 32), say(KIND_WORD[kind]))
    # Only the left button holds the pointer: a right release counts over
    # the sample wherever the button went down, and not away from it.
    left, top = SAMPLES["round"]
    sc.kind = "round"
    s.step("right press on the top strip, release over the rounded sample",
           lambda: (s.move(sc.width - 40, 44), s.xdotool("mousedown", 3),
                    s.move(left + 32, top + 32), s.xdotool("mouseup", 3)),
           say(KIND_WORD["round"]))
    left, top = SAMPLES["circle"]
    s.step("right press on the circle sample, release on the top strip",
           lambda: (s.move(left + 32, top + 32), s.xdotool("mousedown", 3),
                    s.move(sc.width - 40, 44), s.xdotool("mouseup", 3)))
    left, top = SAMPLES["square"]
    sc.kind = "square"
    s.step("click the square sample", lambda: s.click(left + 32, top + 32), say(KIND_WORD["square"]))

    sc.show(10)
    sc.arrange(0)
    left, top = BUTTONS["reset"]
    s.step("click 回到原來的樣子", lambda: s.click(left + 120, top + 32),
           say(number_word(10)) + say(RESET_WORD))
    left, top = BUTTONS["change"]
    sc.advance()
    s.step("click 全部變一個顏色", lambda: s.click(left + 120, top + 32), say(CHANGE_WORD))
    sc.open = set()
    s.step("onto the bare board", lambda: s.move(*sc.bare_point()))
    # Held on the bare board, the right button does not keep the moves there.
    sc.open = {"left"}
    s.step("hold the right button on the bare board, move to the left edge",
           lambda: (s.xdotool("mousedown", 3), s.move(sc.width // 2, sc.height // 2 + 40),
                    s.move(0, sc.height // 2 + 40)))
    s.step("release the right button there", lambda: s.xdotool("mouseup", 3))
    sc.open = set()
    s.step("back onto the bare board", lambda: s.move(*sc.bare_point()))


def edge_checks_of(s, img, i):
    """Where shape i's outline is on its centre row and column, as offsets from
    its box: (left, right, top, bottom); None for an edge hidden by a panel."""
    sc = s.scene
    left, top = sc.places[i]
    colour = sc.colours[i]
    cx, cy = left + SHAPE_SIZE // 2, top + SHAPE_SIZE // 2

    def first(points):
        points = list(points)
        if not all(img.inside(x, y) and not sc.in_panel(x, y) for x, y in points):
            return None
        # The first pixel all but covered by the shape: a fringe pixel's blend
        # would depend on what lies beneath.
        for n, (x, y) in enumerate(points):
            if max(abs(a - b) for a, b in zip(img.px(x, y), colour)) <= 24:
                return n
        return -1

    return (first((left - 4 + n, cy) for n in range(16)),
            first((left + SHAPE_SIZE + 3 - n, cy) for n in range(16)),
            first((cx, top - 4 + n) for n in range(16)),
            first((cx, top + SHAPE_SIZE + 3 - n) for n in range(16)))


def scenario_shapes(s):
    """Dragging moves a shape by exactly the pointer's way; a right click
    gives one shape its next colour and says so."""
    sc = s.scene
    img = s.grab()
    calibration = [edge_checks_of(s, img, i) for i in range(10)]
    if any(-1 in c or None in c for c in calibration):
        raise Failure("start-up: could not find every shape's outline, seen %s\nscreenshot kept: %s"
                      % (calibration, s.keep(img, "outlines")))

    # shape, button, pointer's way, steps: small steps, one jump that leaves the
    # shape behind, the middle button, onto a shape shown later, over the left
    # panel, under the top strip's samples, under the right panel.
    drags = [(5, 1, (300, 40), 12), (2, 1, (700, 420), 1), (7, 2, (-150, 250), 6),
             (3, 1, (-100, 100), 4), (0, 1, (-211, 108), 5), (1, 1, (-150, -140), 2),
             (9, 1, (1500, -500), 3)]
    for i, button, (dx, dy), steps in drags:
        left, top = sc.places[i]
        x0, y0 = left + 84, top + 84
        # The pointer stops at the screen's edges, and so does its way.
        dx = min(max(x0 + dx, 0), sc.width - 1) - x0
        dy = min(max(y0 + dy, 0), sc.height - 1) - y0
        sc.raise_shape(i)
        sc.places[i] = (left + dx, top + dy)
        name = "drag shape %d by (%d, %d) with button %d in %d moves" % (i, dx, dy, button, steps)

        def drag():
            s.move(x0, y0)
            s.xdotool("mousedown", button)
            for n in range(1, steps + 1):
                s.move(x0 + dx * n // steps, y0 + dy * n // steps)
            s.xdotool("mouseup", button)
            s.move(*bare)

        sc.open = set()
        bare = sc.bare_point()
        img = s.step(name, drag)
        seen = edge_checks_of(s, img, i)
        want = tuple(None if v is None else c for v, c in zip(seen, calibration[i]))
        if seen != want:
            raise Failure("%s: outline offsets (left, right, top, bottom) expected %s, seen %s\n"
                          "screenshot kept: %s" % (name, want, seen, s.keep(img, name)))

    # The edge panels open above the shapes that now lie under them.
    for side in ["left", "top", "right"]:
        touch_edge(s, side)
    sc.open = set()
    s.step("onto the bare board", lambda: s.move(*sc.bare_point()))

    # Nothing was said while dragging: the next words are those of I.
    sc.arrange(1)
    s.step("key i after the drags", lambda: s.key("i"), say(RESET_WORD))

    for i in [0, 9, 0, 4]:
        nxt = RING[(RING.index(sc.colours[i]) + 1) % 10]
        sc.colours[i] = nxt
        sc.raise_shape(i)
        left, top = sc.places[i]
        s.step("right click shape %d" % i, lambda: s.click(left + 84, top + 84, button=3),
               say("變" + COLOUR_NAME[nxt]))


def scenario_drag_through_hiding(s):
    """A drag goes on while its shape is hidden by a number key, and after
    another number key shows it again, for as long as the button is held."""
    sc = s.scene
    left, top = sc.places[9]
    s.step("press on shape 9", lambda: (s.move(left + 84, top + 84), s.xdotool("mousedown", 1)))
    way = [(100, 60), (200, 110), (300, 160)]
    sc.raise_shape(9)
    sc.places[9] = (left + way[0][0], top + way[0][1])
    s.step("drag shape 9 by %s" % (way[0],), lambda: s.move(left + 84 + way[0][0], top + 84 + way[0][1]))
    sc.show(5)
    s.step("key 5 hides it", lambda: s.key("5"), say("5"))
    sc.places[9] = (left + way[1][0], top + way[1][1])
    sc.show(10)
    s.step("drag on while hidden, key 0 shows it",
           lambda: (s.move(left + 84 + way[1][0], top + 84 + way[1][1]), s.key("0")),
           say(number_word(10)))
    sc.places[9] = (left + way[2][0], top + way[2][1])
    s.step("drag on with the button still held, release",
           lambda: (s.move(left + 84 + way[2][0], top + 84 + way[2][1]), s.xdotool("mouseup", 1)))


def scenario_espeak(s):
    """With the real speech library and no sound device the board still runs."""
    sc = s.scene
    # It did load that library, and espeak-ng with it, both from beside the
    # program. The library opens espeak-ng on its worker a while after the
    # first phrase, so this waits for the mapping rather than looking once.
    wanted = [os.path.join(s.folder, "govcapi.so"), os.path.join(s.folder, "libespeak-ng.so.1")]

    def maps():
        with open("/proc/%d/maps" % s.board.pid) as f:
            return f.read()

    try:
        wait_for("espeak-ng in the board", lambda: all(part in maps() for part in wanted))
    except Failure as failure:
        seen = maps()
        raise Failure("%s: expected %s to be loaded into the board; its mappings:\n%s"
                      % (failure, ", ".join(p for p in wanted if p not in seen),
                         "\n".join(sorted({l.split()[-1] for l in seen.splitlines() if "/" in l}))))
    sc.show(3)
    s.step("key 3", lambda: s.key("3"))
    sc.paint(PALETTE[5][1])
    s.step("key b", lambda: s.key("b"))
    sc.kind = "square"
    s.step("key F7", lambda: s.key("F7"))


def scenario_readme_shot(s):
    """The board with all three panels open, for the README."""
    sc = s.scene
    # One edge after the other, each waited for: the board sees only the last
    # of several quick moves. No move crosses the bare board in between.
    for side, point in [("left", (0, sc.height // 2)), ("top", (sc.width // 2, 0)),
                        ("right", (sc.width - 1, sc.height // 2))]:
        sc.open.add(side)
        img = s.step("touch the %s edge" % side, lambda: s.move(*point), contents=True)
    img.save_png(s.args.out)
    print("written:", s.args.out)


def scenario_scaled(s):
    """Under a scale factor, and on a screen smaller than the layout, the
    shapes, samples and buttons are on the screen and answer the pointer, and
    the screen's very edge opens each edge panel."""
    w, h = s.width, s.height
    lay = ScaledLayout(w, h, s.args.scale)
    print("logical screen %dx%d, layout at %.3f" % (lay.logical + (lay.factor,)), flush=True)
    if s.args.expect_shrunk and lay.factor >= 1:
        raise Failure("this run is meant for a screen smaller than the layout, got %dx%d logical"
                      % lay.logical)

    def probe_box(label, box, colour, reach=0.35):
        """The centre of a box and four points `reach` of its size out from it."""
        left, top, bw, bh = box
        cx, cy = left + bw / 2, top + bh / 2
        return [("%s %s" % (label, where), int(cx + dx * bw), int(cy + dy * bh), colour)
                for where, dx, dy in [("centre", 0, 0), ("left", -reach, 0), ("right", reach, 0),
                                      ("top", 0, -reach), ("bottom", 0, reach)]]

    def on_screen(checks):
        outside = [c for c in checks if not (0 <= c[1] < w and 0 <= c[2] < h)]
        if outside:
            raise Failure("off the %dx%d screen: %s" % (w, h, outside))
        return checks

    # Every shape's starting place, the bottom row and the fourth column included.
    shapes = []
    for i in range(10):
        shapes += probe_box("shape %d" % i, lay.shape(i), RING[i])
    s.wait_screen("start-up look, scaled", on_screen(shapes))

    # The last pixel column, and the last pixel row of the left edge, open
    # their panels; the pointer there clicks what lies under it.
    bare = (int(lay.dev(128 + 84 + 100)), int(lay.dev(108 + 84 + 190)))  # between shapes 0 and 4

    def swatch_checks():
        height = h / 11
        return [("swatch %s" % name, w - 1 - int(lay.dev(40)), int((k + 0.5) * height), colour)
                for k, (name, colour, _) in enumerate(PALETTE)]

    # Above the first row of shapes, under where an open side panel lies.
    clear_left = (int(lay.dev(40)), int(lay.dev(60)))
    clear_right = (w - 1 - int(lay.dev(40)), int(lay.dev(60)))
    s.move(*bare)
    s.wait_screen("bare board under the pointer", [("bare", bare[0], bare[1], BOARD)])
    s.move(w - 1, h // 2)
    s.wait_screen("the pointer at x = %d opens the colours" % (w - 1), swatch_checks())
    # The last column itself is the panel's edge line; a swatch is clicked
    # inside it.
    name, colour, _ = PALETTE[5]
    print("step: click the %s swatch" % name, flush=True)
    s.click(clear_right[0], int(5.5 * h / 11))
    s.wait_log("click the %s swatch" % name, say(name))
    # Those not under the open panel.
    s.wait_screen("shapes painted %s" % name,
                  [c[:3] + (colour,) for c in shapes
                   if c[0].endswith("centre") and c[1] < w - lay.dev(100) - 2])

    s.move(*bare)
    s.wait_screen("back to the bare board", [("right strip closed",) + clear_right + (BOARD,)])
    numbers = [("number panel %d" % (k + 1), 3, int(k * h / 10 + 3), PEACH) for k in range(10)]
    s.move(0, h - 1)
    s.wait_screen("the pointer at the last row opens the numbers", numbers)
    print("step: click number panel 10", flush=True)
    s.click(clear_left[0], int(9.5 * h / 10))
    s.wait_log("click number panel 10", say(number_word(10)))

    s.move(*bare)
    s.wait_screen("back to the bare board", [("left strip closed",) + clear_left + (BOARD,)])
    s.move(w // 2, 0)
    top = []
    for kind, (left, y) in SAMPLES.items():
        top += probe_box("sample %s" % kind, lay.box(left, y, SAMPLE_SIZE, SAMPLE_SIZE), LIME, 0.3)
    for button, (left, y) in BUTTONS.items():
        box = lay.box(left, y, *BUTTON_SIZE)
        top += [("button %s %s" % (button, where), int(x), int(box[1] + 3), PEACH)
                for where, x in [("left", box[0] + 3), ("right", box[0] + box[2] - 4)]]
    s.wait_screen("the pointer at y = 0 opens the top strip", on_screen(top))
    # The captions are drawn, each its own, in a font shrunk with the buttons.
    img = s.grab()
    inks = []
    for button, (left, y) in BUTTONS.items():
        bl, bt, bw, bh = (int(v) for v in lay.box(left, y, *BUTTON_SIZE))
        ink = img.ink(bl + 3, bt + 3, bw - 6, bh - 6, PEACH)
        if len(ink) < 150:
            raise Failure("button %s: expected its caption, saw %d ink pixels\nscreenshot kept: %s"
                          % (button, len(ink), s.keep(img, "caption " + button)))
        inks.append(frozenset(ink))
    if len(set(inks)) != 2:
        raise Failure("buttons: expected two different captions\nscreenshot kept: %s"
                      % s.keep(img, "captions"))

    left, y = SAMPLES["square"]
    box = lay.box(left, y, SAMPLE_SIZE, SAMPLE_SIZE)
    print("step: click the square sample", flush=True)
    s.click(int(box[0] + box[2] / 2), int(box[1] + box[3] / 2))
    s.wait_log("click the square sample", say(KIND_WORD["square"]))
    bl, bt, bw, bh = lay.box(*BUTTONS["reset"], *BUTTON_SIZE)
    print("step: click 回到原來的樣子 at its far right", flush=True)
    s.click(int(bl + bw - 6), int(bt + bh / 2))
    s.wait_log("click 回到原來的樣子", say(number_word(10)) + say(RESET_WORD))
    s.move(*bare)

    # The bottom row answers the pointer too.
    for i in [8, 9]:
        sl, st, sw, sh = lay.shape(i)
        nxt = RING[(i + 1) % 10]
        print("step: right click low on shape %d" % i, flush=True)
        s.click(int(sl + sw / 2), int(st + sh * 0.85), button=3)
        s.wait_log("right click shape %d" % i, say("變" + COLOUR_NAME[nxt]))
        s.wait_screen("shape %d recoloured" % i,
                      [("shape %d centre" % i, int(sl + sw / 2), int(st + sh / 2), nxt)])
    img = s.grab()
    s.keep(img, "scaled board")


def scenario_edge_pixels(s):
    """The screen's very last pixel column and row, under any scale factor,
    are the board's: drawn in its edge strips' colour, opening the edge
    panels under the pointer, and clicking the number, swatch or button
    beside them, not the strip's own edge line."""
    w, h = s.width, s.height
    lay = ScaledLayout(w, h, s.args.scale)
    print("logical screen %dx%d, layout at %.3f" % (lay.logical + (lay.factor,)), flush=True)
    bare = (w // 2, h // 2)
    edge_dark = (160, 160, 160)

    # The last column is the right strip's (its dark edge line, or its fill
    # where the scale factor rounds the line off it); the last row is the
    # board's or a shape's, none of which is black at the start. Never what
    # lies beneath the window.
    def drawn(img):
        wrong = []
        for x, y in [(w - 1, y) for y in (h // 4, h // 2, 3 * h // 4)]:
            if img.px(x, y) not in (edge_dark, PEACH):
                wrong.append("last column at (%d, %d): expected the right strip's %s or %s, "
                             "seen %s" % (x, y, edge_dark, PEACH, img.px(x, y)))
        for x, y in [(x, h - 1) for x in (w // 3, w // 2, 2 * w // 3)]:
            if img.px(x, y) == (0, 0, 0):
                wrong.append("last row at (%d, %d): black, not drawn" % (x, y))
        return wrong

    s.move(*bare)
    s.wait_screen("the last column and row drawn", [], drawn)
    for k in (0, 5, 10):
        name, colour, _ = PALETTE[k]
        y = int((k + 0.5) * h / 11)
        s.move(*bare)
        s.move(w - 1, y)
        s.wait_screen("the pointer at x = %d opens the colours" % (w - 1),
                      [("swatch %s" % name, w - 1 - int(lay.dev(40)), y, colour)])
        print("step: click at x = %d beside the %s swatch" % (w - 1, name), flush=True)
        s.click(w - 1, y)
        s.wait_log("click at x = %d beside %s" % (w - 1, name), say(name))

    for k in (0, 9):
        y = int((k + 0.5) * h / 10) if k < 9 else h - 1
        s.move(*bare)
        s.move(0, y)
        s.wait_screen("the pointer at x = 0 opens the numbers",
                      [("number panel %d" % (k + 1), int(lay.dev(12)), int((k + 0.5) * h / 10),
                        PEACH)])
        print("step: click at (0, %d) beside number %d" % (y, k + 1), flush=True)
        s.click(0, y)
        s.wait_log("click at (0, %d)" % y, say(number_word(k + 1)))

    s.move(*bare)
    # The first big button: on the screen even where the layout is cut off.
    bl, bt, bw, bh = lay.box(*BUTTONS["change"], *BUTTON_SIZE)
    x = int(bl + bw / 2)
    s.move(x, 0)
    s.wait_screen("the pointer at y = 0 opens the top strip",
                  [("button change", x, int(bt + bh - 3 * s.args.scale), PEACH)])
    print("step: click at y = 0 above 全部變一個顏色", flush=True)
    s.click(x, 0)
    s.wait_log("click at y = 0 above 全部變一個顏色", say(CHANGE_WORD))
    s.move(*bare)


SCENARIOS = {"keys": scenario_keys, "edge-pixels": scenario_edge_pixels, "scaled": scenario_scaled, "panels": scenario_panels, "shapes": scenario_shapes,
             "drag-through-hiding": scenario_drag_through_hiding,
             "espeak": scenario_espeak, "readme-shot": scenario_readme_shot, "start-up": None}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scenario", choices=sorted(SCENARIOS), required=True)
    parser.add_argument("--program", required=True, help="the built board")
    parser.add_argument("--voice", help="library to put beside the board as govcapi.so")
    parser.add_argument("--voice-log", action="store_true",
                        help="the voice library is the recorder: check what it logs")
    parser.add_argument("--wm", choices=["openbox", "none"], default="openbox")
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--work", required=True, help="folder for logs and kept screenshots")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="more environment for the board")
    parser.add_argument("--out", help="where readme-shot writes its PNG")
    parser.add_argument("--scale", type=float, default=1,
                        help="Qt's scale factor for the board (QT_SCALE_FACTOR)")
    parser.add_argument("--expect-shrunk", action="store_true",
                        help="the screen is smaller than the layout in logical pixels")
    args = parser.parse_args()
    args.extra_env = dict(item.split("=", 1) for item in args.env)
    if args.scale != 1:
        args.extra_env["QT_SCALE_FACTOR"] = "%g" % args.scale

    if missing_tools(["Xvfb", "xdotool", "xwininfo", "xprop", "import"] + (["openbox"] if args.wm == "openbox" else [])):
        return 1
    if os.path.exists("/opt/going32/govcapi.so"):
        print("note: /opt/going32/govcapi.so exists and is loaded before the library under test")
    return run_session(args, Session, SCENARIOS[args.scenario])


if __name__ == "__main__":
    sys.exit(main())
