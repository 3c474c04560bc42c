# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later

"""The board as the end-to-end runs expect to see it: its colours, sizes and
words, and the scene, a model of the screen (where the shapes are, which
panels are open) that gives the pixel checks of a screenshot."""

import math

from e2e_harness import Failure, say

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


# The voice's log of a start: each step of the starting look is announced and
# stopped by the next, then the welcome.
START_UP_SPEECH = (say(KIND_WORD["circle"]) + ["stop"] + say(number_word(10)) + ["stop"]
                   + say(RESET_WORD) + ["stop"] + say(WELCOME))


def grid_place(i):
    return ((i % 4) * 200 + 128, i * 50 + 108)


# ---------------------------------------------------------------------------
# The model of the screen: where the shapes are, which panels are open

class ScaledLayout:
    """Where the board puts things on a screen of width x height device pixels
    under Qt's scale factor `qt`: the screen in logical pixels, the layout
    shrunk to fit it (never below half size), and back to device pixels."""

    EXTENT = (896, 726)

    def __init__(self, width, height, qt):
        self.width, self.height, self.qt = width, height, qt
        self.logical = (round(width / qt), round(height / qt))
        self.factor = max(0.5, min(1.0, self.logical[0] / self.EXTENT[0],
                                   self.logical[1] / self.EXTENT[1]))

    def dev(self, design):
        """A length or place of the design, in device pixels."""
        return design * self.factor * self.qt

    def box(self, left, top, width, height):
        d = self.dev
        return d(left), d(top), d(width), d(height)

    def shape(self, i):
        return self.box((i % 4) * 200 + 128, i * 50 + 108, SHAPE_SIZE, SHAPE_SIZE)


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
        # A colour off the ring (black) counts as past its end: orange follows.
        self.colours = [RING[((RING.index(c) if c in RING else 10) + 1) % 10]
                        for c in self.colours]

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
