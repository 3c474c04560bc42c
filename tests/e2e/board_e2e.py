#!/usr/bin/python3
"""End-to-end runs of the real board on a real X server.

Each run starts its own Xvfb (a free display through -displayfd), a window
manager if asked (openbox), and a copy of the built board in a fresh folder
with the chosen voice library beside it as govcapi.so. Input goes in through
xdotool (XTEST), the screen comes back through ImageMagick's import, and what
was spoken comes back from the recording voice library's log.

Every wait has a deadline; a failure prints what was expected and what was
seen, and keeps the screenshot it judged in the run's work folder.

Only the standard library is used, so Debian's /usr/bin/python3 is enough.
"""

import argparse
import ctypes
import math
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

DEADLINE = 10.0  # seconds for any one condition to come true

# ---------------------------------------------------------------------------
# What the board looks like and says

BOARD = (218, 218, 255)
PEACH = (255, 232, 208)     # side panels, number panels, big buttons
TOP_GREEN = (208, 255, 172)  # the top strip
LIME = (0, 255, 0)          # sample shapes on the top strip
EDGE_LIGHT = (255, 255, 255)
EDGE_DARK = (160, 160, 160)
BLACK = (0, 0, 0)

# The eleven colours in swatch order: name spoken, colour, letter key.
PALETTE = [
    ("紅色", (255, 0, 0), "r"),
    ("橙色", (255, 192, 0), "o"),
    ("黃色", (255, 255, 0), "y"),
    ("綠色", (0, 255, 0), "g"),
    ("青色", (0, 255, 255), "s"),
    ("藍色", (0, 0, 255), "b"),
    ("紫色", (192, 0, 255), "p"),
    ("粉紅色", (255, 0, 255), "n"),
    ("白色", (255, 255, 255), "w"),
    ("灰色", (192, 192, 192), "a"),
    ("黑色", (0, 0, 0), "k"),
]
RING = [colour for _, colour, _ in PALETTE[:10]]  # the shapes' colour ring
COLOUR_NAME = {colour: name for name, colour, _ in PALETTE}

SHAPE_SIZE = 168
CLOSED = 2
SIDE_OPEN = 100
TOP_OPEN = 90

KIND_WORD = {"circle": "圓形", "round": "圓角方形", "square": "正方形"}
RESET_WORD = "回到原來的樣子"
CHANGE_WORD = "改變顏色"
WELCOME = "歡迎使用『Tessivar』提供的『Pindoro』教學"

# Sample shapes and big buttons on the top strip: left, top, width, height.
SAMPLES = {"square": (128, 12), "round": (212, 12), "circle": (296, 12)}
SAMPLE_SIZE = 65
BUTTONS = {"change": (384, 12), "reset": (636, 12)}
BUTTON_SIZE = (241, 65)


def number_word(n):
    return "十" if n == 10 else str(n)


def say(text):
    """The recorder's lines for one Speak: a stop, then the text as Big5 hex."""
    data = text.encode("cp950").hex()
    return ["stop", "text " + data if data else "text"]


def readable(line):
    if line.startswith("text "):
        try:
            return "%s (%s)" % (line, bytes.fromhex(line[5:]).decode("cp950"))
        except ValueError:
            pass
    return line


def grid_place(i):
    return ((i % 4) * 200 + 128, i * 50 + 108)


class Failure(Exception):
    pass


# ---------------------------------------------------------------------------
# Screenshots

class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @staticmethod
    def from_ppm(data):
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure("screenshot is not an 8-bit PPM: %r" % fields)
        width, height = int(fields[1]), int(fields[2])
        return Image(width, height, data[pos + 1:pos + 1 + width * height * 3])

    def px(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def ink(self, left, top, width, height, background):
        """Pixels of the rectangle clearly unlike the background, as a set of (x, y)."""
        found = set()
        for y in range(top, top + height):
            row = self.rgb[(y * self.width + left) * 3:(y * self.width + left + width) * 3]
            for x in range(width):
                r, g, b = row[3 * x:3 * x + 3]
                if abs(r - background[0]) + abs(g - background[1]) + abs(b - background[2]) > 120:
                    found.add((x, y - top))
        return found

    def save_png(self, path):
        rows = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                        for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n"
                      + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                      + chunk(b"IDAT", zlib.compress(rows, 9))
                      + chunk(b"IEND", b""))


# ---------------------------------------------------------------------------
# The model of the screen: where the shapes are, which panels are open

def rounded_box_distance(u, v, radius):
    """Signed distance of (u, v) from a SHAPE_SIZE box with rounded corners."""
    half = SHAPE_SIZE / 2
    qx = abs(u - half) - (half - radius)
    qy = abs(v - half) - (half - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


# Corner radius of each kind's outline, the one-pixel pen included.
KIND_RADIUS = {"circle": SHAPE_SIZE / 2, "round": (SHAPE_SIZE - 1) / 8 + 0.5, "square": 0.0}


class Scene:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.places = [grid_place(i) for i in range(10)]
        self.colours = list(RING)
        self.order = list(range(10))  # bottom to top
        self.count = 10
        self.kind = "circle"
        self.open = set()  # of "left", "right", "top"

    # Changes the board makes, as the keys and mouse table tells them.
    def show(self, n):
        self.count = n

    def paint(self, colour):
        self.colours = [colour] * 10

    def advance(self):
        self.colours = [RING[(RING.index(c) + 1) % 10] for c in self.colours]

    def arrange(self, offset):
        self.colours = [RING[(offset + i) % 10] for i in range(10)]
        self.places = [grid_place(i) for i in range(10)]

    def raise_shape(self, i):
        self.order.remove(i)
        self.order.append(i)

    # Geometry.
    def side_width(self, side):
        return SIDE_OPEN if side in self.open else CLOSED

    def top_height(self):
        return TOP_OPEN if "top" in self.open else CLOSED

    def in_panel(self, x, y):
        return (x < self.side_width("left") or x >= self.width - self.side_width("right")
                or y < self.top_height())

    def visible(self):
        return [i for i in self.order if i < self.count]

    def cover(self, i, x, y):
        """'in', 'out' or None (on the antialiased outline) for pixel (x, y) and shape i."""
        left, top = self.places[i]
        d = rounded_box_distance(x + 0.5 - left, y + 0.5 - top, KIND_RADIUS[self.kind])
        if d <= -1.0:
            return "in"
        if d >= 1.0:
            return "out"
        return None

    def expected(self, x, y):
        """The colour pixel (x, y) must have, or None where the model does not say."""
        if self.in_panel(x, y):
            return None
        for i in reversed(self.visible()):
            c = self.cover(i, x, y)
            if c == "in":
                return self.colours[i]
            if c is None:
                return None
        return BOARD

    def bare_point(self):
        """A point of the bare board, away from every shape and panel."""
        for y in range(self.height - 40, 100, -60):
            for x in range(self.width - 150, 150, -60):
                if all(self.expected(x + dx, y + dy) == BOARD
                       for dx in (-12, 0, 12) for dy in (-12, 0, 12)):
                    return x, y
        raise Failure("no bare board point left")

    def shape_probes(self):
        """Centre, inner diagonal and box corner pixels of every shape, shown or not."""
        probes = []
        inner = 55  # about 78 px from the centre on the diagonals, inside every kind
        for i in range(10):
            left, top = self.places[i]
            points = [("centre", left + 84, top + 84)]
            points += [("inner", left + 84 + dx, top + 84 + dy)
                       for dx in (-inner, inner) for dy in (-inner, inner)]
            # Near each corner: the corner pixel itself, one that only a square
            # covers, and one that a rounded square covers and a circle does not.
            for a, b, what in [(1, 1, "corner"), (4, 4, "near corner"), (10, 30, "corner side"),
                               (30, 10, "corner side")]:
                points += [(what, left + x, top + y) for x in (a, SHAPE_SIZE - 1 - a)
                           for y in (b, SHAPE_SIZE - 1 - b)]
            for what, x, y in points:
                probes.append(("shape %d %s" % (i, what), x, y))
        # And a coarse net over the whole board.
        for fx in range(1, 8):
            for fy in range(1, 6):
                probes.append(("board", self.width * fx // 8, self.height * fy // 6))
        return probes

    def checks(self, contents=False):
        """(label, x, y, colour) that the screen must show now."""
        result = []
        for label, x, y in self.shape_probes():
            if 0 <= x < self.width and 0 <= y < self.height:
                colour = self.expected(x, y)
                if colour is not None:
                    result.append((label, x, y, colour))
        result += self.edge_checks()
        if contents:
            result += self.content_checks()
        return result

    def edge_checks(self):
        """Each edge panel is exactly as wide as it should be, with its raised edge lines."""
        w, h = self.width, self.height
        result = []
        left, right, top = self.side_width("left"), self.side_width("right"), self.top_height()
        rows = [h // 4, h // 2, 3 * h // 4] if left == CLOSED else [
            self.number_top(k) + self.number_height() // 2 for k in range(10)]
        for y in rows:
            result.append(("left panel outer edge", 0, y, EDGE_LIGHT))
            result.append(("left panel inner edge", left - 1, y, EDGE_DARK))
            colour = self.expected(left, y)
            if colour is not None:
                result.append(("beside the left panel", left, y, colour))
        rows = [h // 4, h // 2, 3 * h // 4] if right == CLOSED else [
            self.swatch_top(k) + self.swatch_height() // 2 for k in range(11)]
        for y in rows:
            result.append(("right panel inner edge", w - right, y, EDGE_LIGHT))
            result.append(("right panel outer edge", w - 1, y, EDGE_DARK))
            colour = self.expected(w - right - 1, y)
            if colour is not None:
                result.append(("beside the right panel", w - right - 1, y, colour))
        # Columns of the top strip clear of its samples and buttons.
        columns = [110, w - 110] if top == TOP_OPEN else [w // 4, w // 2, 3 * w // 4]
        for x in columns:
            if x < left or x >= w - right:
                continue
            result.append(("top strip outer edge", x, 0, EDGE_LIGHT))
            result.append(("top strip inner edge", x, top - 1, EDGE_DARK))
            if top == TOP_OPEN:
                result.append(("top strip", x, top // 2, TOP_GREEN))
            colour = self.expected(x, top)
            if colour is not None:
                result.append(("below the top strip", x, top, colour))
        return result

    def number_height(self):
        return self.height // 10

    def number_top(self, k):
        return 1 + k * self.number_height()

    def swatch_height(self):
        return self.height // 11

    def swatch_top(self, k):
        return 1 + k * self.swatch_height()

    def content_checks(self):
        result = []
        w = self.width
        if "left" in self.open:
            for k in range(10):
                top = self.number_top(k)
                mid = top + self.number_height() // 2
                result.append(("number panel %d top edge" % (k + 1), 5, top, EDGE_LIGHT))
                result.append(("number panel %d left edge" % (k + 1), 1, mid, EDGE_LIGHT))
                result.append(("number panel %d" % (k + 1), 3, mid, PEACH))
                result.append(("number panel %d right edge" % (k + 1), 98, mid, EDGE_DARK))
                if k > 0:
                    result.append(("number panel %d bottom edge" % k, 5, top - 1, EDGE_DARK))
        if "right" in self.open:
            for k, (name, colour, _) in enumerate(PALETTE):
                top = self.swatch_top(k)
                mid = top + self.swatch_height() // 2
                result.append(("swatch %s top edge" % name, w - 50, top, EDGE_LIGHT))
                result.append(("swatch %s" % name, w - 50, mid, colour))
                result.append(("swatch %s" % name, w - 90, mid, colour))
        if "top" in self.open:
            for kind, (left, top) in SAMPLES.items():
                result.append(("sample %s centre" % kind, left + 32, top + 32, LIME))
                result.append(("sample %s corner" % kind, left + 1, top + 1,
                               LIME if kind == "square" else TOP_GREEN))
            result.append(("sample square outline", 128, 12 + 32, BLACK))
            for name, (left, top) in BUTTONS.items():
                result.append(("button %s" % name, left + 3, top + 3, PEACH))
                result.append(("button %s" % name, left + BUTTON_SIZE[0] - 4,
                               top + BUTTON_SIZE[1] - 4, PEACH))
        return result

    def caption_problems(self, img):
        """The number panels show ten different captions, '10' the widest; the
        big buttons show two different captions."""
        problems = []
        if "left" in self.open:
            inks = []
            for k in range(10):
                ink = img.ink(3, self.number_top(k) + 2, 94, self.number_height() - 4, PEACH)
                inks.append(ink)
                if len(ink) < 40:
                    problems.append("number panel %d: expected a caption, saw %d ink pixels"
                                    % (k + 1, len(ink)))
                    continue
                xs = [x for x, _ in ink]
                middle = 3 + (min(xs) + max(xs)) / 2
                if abs(middle - 50) > 6:
                    problems.append("number panel %d: caption centred at x %.0f, expected about 50"
                                    % (k + 1, middle))
            if not problems:
                widths = [max(x for x, _ in ink) - min(x for x, _ in ink) for ink in inks]
                if widths[9] <= max(widths[:9]):
                    problems.append("number panel 10: expected the widest caption, widths %s" % widths)
                shapes = {frozenset(ink) for ink in inks}
                if len(shapes) != 10:
                    problems.append("number panels: expected ten different captions, saw %d"
                                    % len(shapes))
        if "top" in self.open:
            inks = []
            for name, (left, top) in BUTTONS.items():
                ink = img.ink(left + 2, top + 2, BUTTON_SIZE[0] - 4, BUTTON_SIZE[1] - 4, PEACH)
                inks.append(frozenset(ink))
                if len(ink) < 200:
                    problems.append("button %s: expected a caption, saw %d ink pixels" % (name, len(ink)))
            if len(set(inks)) != 2:
                problems.append("buttons: expected two different captions")
        return problems


# ---------------------------------------------------------------------------
# Processes

LIBC = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


def _die_with_harness():
    # Whatever ends this harness, even a SIGKILL from a test timeout, ends its children too.
    LIBC.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def spawn(argv, **kwargs):
    return subprocess.Popen(argv, preexec_fn=_die_with_harness, start_new_session=True, **kwargs)


def stop_process(proc, grace=3.0):
    if proc is None or proc.poll() is not None:
        return
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()


def wait_for(what, condition, deadline=DEADLINE, pause=0.05):
    """Polls condition() until it gives something true; returns that."""
    end = time.monotonic() + deadline
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out after %.0f s waiting for %s" % (deadline, what))
        time.sleep(pause)


class Session:
    """One X server, perhaps a window manager, and one running board."""

    def __init__(self, args):
        self.args = args
        self.width, self.height = (int(v) for v in args.size.split("x"))
        self.work = os.path.abspath(args.work)
        self.voice_log = os.path.join(self.work, "voice.log")
        self.logged = args.voice_log
        self.log_pos = 0
        self.processes = []
        self.board = None
        self.folder = None
        self.window = None
        self.shots = 0
        self.scene = Scene(self.width, self.height)

    # -- start and stop ------------------------------------------------------

    def __enter__(self):
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        try:
            self.start_x()
            if self.args.wm == "openbox":
                self.start_openbox()
            self.start_board()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, kind, error, trace):
        # Every failure keeps the screen as it was, unless it kept one already.
        if isinstance(error, Failure) and "screenshot kept" not in str(error):
            try:
                error.screen = self.keep(self.grab(), "at-failure")
            except Exception:  # the X server itself may be what failed
                pass
        self.close()
        return False

    def close(self):
        for proc in [self.board] + list(reversed(self.processes)):
            stop_process(proc)
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)

    def start_x(self):
        read_end, write_end = os.pipe()
        with open(os.path.join(self.work, "xvfb.log"), "wb") as log:
            xvfb = spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                          "%dx%dx24" % (self.width, self.height), "-nolisten", "tcp", "-noreset"],
                         pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(xvfb)
        os.close(write_end)
        number = b""
        end = time.monotonic() + 20
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, end - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                os.close(read_end)
                raise Failure("Xvfb did not report a display (see %s/xvfb.log)" % self.work)
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "XAUTHORITY", "QT_SCALE_FACTOR",
                            "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME")}
        env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb", XDG_SESSION_TYPE="x11")
        self.env = env
        print("X server %s, %dx%d, window manager: %s" % (self.display, self.width, self.height,
                                                          self.args.wm), flush=True)

    def start_openbox(self):
        config = os.path.join(self.work, "xdg")
        os.makedirs(os.path.join(config, "config"))
        os.makedirs(os.path.join(config, "cache"))
        env = dict(self.env, XDG_CONFIG_HOME=os.path.join(config, "config"),
                   XDG_CACHE_HOME=os.path.join(config, "cache"))
        with open(os.path.join(self.work, "openbox.log"), "wb") as log:
            self.processes.append(spawn(["openbox", "--sm-disable"], env=env, stdout=log,
                                        stderr=subprocess.STDOUT))
        wait_for("openbox to manage the screen",
                 lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                 check=False))

    def start_board(self):
        # A fresh folder of its own, inside the work folder so that even a
        # killed run leaves nothing behind elsewhere.
        self.folder = tempfile.mkdtemp(prefix="program-", dir=self.work)
        program = os.path.join(self.folder, "pindoro")
        shutil.copy2(self.args.program, program)
        if self.args.voice:
            shutil.copy2(self.args.voice, os.path.join(self.folder, "govcapi.so"))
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

    def run(self, argv, check=True):
        done = subprocess.run(argv, env=self.env, capture_output=True, timeout=20)
        if check and done.returncode != 0:
            raise Failure("%s failed (%d): %s" % (" ".join(argv), done.returncode,
                                                  done.stderr.decode(errors="replace")))
        return done.stdout.decode(errors="replace")

    def xdotool(self, *words):
        self.run(["xdotool"] + [str(w) for w in words])

    def key(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def move(self, x, y):
        self.xdotool("mousemove", x, y)

    def click(self, x, y, button=1, repeat=1):
        self.move(x, y)
        self.xdotool("click", "--repeat", repeat, "--delay", 60, button)

    def grab(self):
        data = subprocess.run(["import", "-display", self.display, "-window", "root",
                               "-depth", "8", "ppm:-"], env=self.env, capture_output=True,
                              timeout=20).stdout
        return Image.from_ppm(data)

    def keep(self, img, step):
        self.shots += 1
        name = "%02d-%s.png" % (self.shots, "".join(c if c.isalnum() else "-" for c in step)[:60])
        path = os.path.join(self.work, name)
        img.save_png(path)
        return path

    def check_alive(self):
        if self.board.poll() is not None:
            raise Failure("the board ended early with exit code %d; its output:\n%s"
                          % (self.board.returncode, self.board_output()))

    def board_output(self):
        with open(self.board_out, "rb") as f:
            return f.read()[-3000:].decode(errors="replace")

    # -- waiting for the screen and the voice --------------------------------

    def wait_screen(self, step, checks=None, extra=None):
        """Waits until every (label, x, y, colour) holds on one screenshot."""
        if checks is None:
            checks = self.scene.checks()
        end = time.monotonic() + DEADLINE
        while True:
            self.check_alive()
            img = self.grab()
            wrong = ["%s at (%d, %d): expected %s, seen %s" % (label, x, y, colour, img.px(x, y))
                     for label, x, y, colour in checks if img.px(x, y) != colour]
            if not wrong and extra:
                wrong = extra(img)
            if not wrong:
                return img
            if time.monotonic() > end:
                path = self.keep(img, step)
                raise Failure("%s: the screen did not come right within %.0f s (%d of %d pixel "
                              "checks wrong):\n  %s\nscreenshot kept: %s"
                              % (step, DEADLINE, len(wrong), len(checks), "\n  ".join(wrong[:20]), path))
            time.sleep(0.05)

    def log_lines(self):
        try:
            with open(self.voice_log, "rb") as f:
                data = f.read().decode("ascii", errors="replace")
        except FileNotFoundError:
            return []
        return data.split("\n")[:-1]  # only whole lines

    def wait_log(self, step, expected):
        """Waits for the next lines of the voice log and compares them."""
        if not self.logged:
            return
        need = self.log_pos + len(expected)
        end = time.monotonic() + DEADLINE
        while True:
            lines = self.log_lines()
            if len(lines) >= need or time.monotonic() > end:
                break
            time.sleep(0.03)
        seen = lines[self.log_pos:need]
        if seen != expected:
            raise Failure("%s: the voice said something else.\n  expected: %s\n  seen:     %s"
                          % (step, [readable(l) for l in expected], [readable(l) for l in seen]))
        self.log_pos = need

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
        look and has said the starting look's words and the welcome."""
        def find():
            self.check_alive()
            out = self.run(["xdotool", "search", "--onlyvisible", "--name", "^Pindoro$"], check=False)
            return out.split()

        self.window = wait_for("the board's window to be mapped", find)[0]

        def geometry():
            out = self.run(["xwininfo", "-id", self.window])
            values = {}
            for line in out.splitlines():
                if ":" in line:
                    k, _, v = line.partition(":")
                    values[k.strip()] = v.strip()
            return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                                  "Width", "Height"))

        want = (0, 0, self.width, self.height)
        try:
            wait_for("the window to cover the screen", lambda: geometry() == want)
        except Failure:
            raise Failure("window geometry: expected %s, seen %s" % (want, geometry()))
        for prop in ("WM_NAME", "_NET_WM_NAME"):
            out = self.run(["xprop", "-id", self.window, prop])
            if not out.strip().endswith('= "Pindoro"'):
                raise Failure("window title: expected %s = \"Pindoro\", seen %s" % (prop, out.strip()))
        self.wait_log("start-up", say(KIND_WORD["circle"]) + ["stop"] + say(number_word(10))
                      + ["stop"] + say(RESET_WORD) + ["stop"] + say(WELCOME))
        self.wait_screen("start-up look")
        print("started: window %s covers the screen" % self.window, flush=True)

    def quit(self):
        """Alt+F4 ends the board with exit code 0; its voice is stopped last."""
        print("step: Alt+F4", flush=True)
        self.key("alt+F4")
        try:
            code = self.board.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure("Alt+F4: the board was still running after %.0f s" % DEADLINE)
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
    # It did load that library, and espeak-ng with it, from beside the program.
    # The library opens espeak-ng on its worker a while after the first phrase,
    # so this waits for the mapping rather than looking once.
    wanted = [os.path.join(s.folder, "govcapi.so"), "libespeak-ng"]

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


SCENARIOS = {"keys": scenario_keys, "panels": scenario_panels, "shapes": scenario_shapes,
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
    args = parser.parse_args()
    args.extra_env = dict(item.split("=", 1) for item in args.env)

    for tool in ["Xvfb", "xdotool", "xwininfo", "xprop", "import"] + (["openbox"] if args.wm == "openbox" else []):
        if not shutil.which(tool):
            print("FAIL: %s is not installed (scripts/install-deps.sh test installs it)" % tool)
            return 1
    if os.path.exists("/opt/going32/govcapi.so"):
        print("note: /opt/going32/govcapi.so exists and is loaded before the library under test")

    # A terminated harness still takes its processes down with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    started = time.monotonic()
    try:
        with Session(args) as s:
            s.started()
            if SCENARIOS[args.scenario]:
                SCENARIOS[args.scenario](s)
            s.quit()
    except Failure as failure:
        print("FAIL: %s" % failure)
        if getattr(failure, "screen", None):
            print("screenshot at the failure: %s" % failure.screen)
        print("logs and screenshots: %s" % os.path.abspath(args.work))
        return 1
    print("PASS: %s in %.1f s" % (args.scenario, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
