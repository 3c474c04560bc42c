#!/usr/bin/python3
"""The Windows board under Wine, end to end, on the X server wine-run.sh
started (DISPLAY) in the prefix it made (WINEPREFIX).

    wine_board.py board --program pindoro.exe --voice govcapi.dll --work DIR
        pindoro.exe as built, with the recording voice as c:\\going32\\govcapi.dll:
        the window covers the screen, the start-up calls are exact, keys 3 and
        R are spoken and shown, a click on a number panel works, and Alt+F4
        ends the board with exit code 0.
    wine_board.py setup --setup pindoro-setup.exe --voice govcapi.dll --work DIR
        the setup program installs silently, the installed board starts and
        speaks, and the silent uninstall leaves nothing behind.
    wine_board.py scaled --program pindoro.exe --voice govcapi.dll --work DIR
        the board at 150 % (LogPixels 144) on the 1280x1024 screen: the layout
        shrunk onto it, and the last pixel column and row open the edge panels.

Input goes in through xdotool, the screen comes back through ImageMagick's
import, what was spoken from the recording voice's log. Every wait has a
deadline. Only the standard library is used.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

# The screen, the voice log and the waits are those of the end-to-end runs.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import e2e_harness  # noqa: E402
from board_screen import (BOARD, BUTTON_SIZE, BUTTONS, LIME, PALETTE, PEACH,  # noqa: E402
                          RESET_WORD, RING, SAMPLE_SIZE, SAMPLES, START_UP_SPEECH, ScaledLayout)
from e2e_harness import Failure, Image, geometry_of, say  # noqa: E402

DEADLINE = 30.0  # seconds for any one condition; Wine starts slowly on two cores
RED = PALETTE[0][1]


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

    def start(self, program):
        out = open(os.path.join(self.work, "wine-output.txt"), "ab")
        return subprocess.Popen(["wine", program], cwd=self.work, env=self.env,
                                stdout=out, stderr=subprocess.STDOUT)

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

    def __init__(self, prefix, program):
        self.prefix = prefix
        self.width, self.height = screen_size()
        self.logged = 0
        self.process = prefix.start(program)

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

    def started(self, scaled=False):
        def window():
            self.alive()
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Pindoro$"],
                                   capture_output=True, text=True).stdout.split()
            return found[0] if found else None

        wid = wait_for("the board's window to be mapped", window)

        def geometry():
            return geometry_of(x("xwininfo", "-id", wid))

        want = (0, 0, self.width, self.height)

        def covers(seen):
            if not scaled:
                return seen == want
            # A logical size times the factor may round one pixel past the screen.
            return seen[:2] == (0, 0) and all(0 <= seen[k] - want[k] <= 1 for k in (2, 3))

        try:
            wait_for("the window to cover the screen", lambda: covers(geometry()))
        except Failure:
            raise Failure("window geometry %s, expected %s" % (geometry(), want))
        print("ok: window %s covers the %dx%d screen: %s" % (wid, self.width, self.height, geometry()),
              flush=True)
        w, h = self.width, self.height
        # The bare board shows in all four corners' reach, inside the closed
        # edge panels; the starting look's circles are elsewhere.
        corners = [(20, h - 20, BOARD), (w - 20, h - 20, BOARD), (w - 20, 20, BOARD)]
        # Scaled, the bottom row of shapes reaches down to that height.
        self.expect_screen("the board drawn over the whole screen",
                           corners + ([] if scaled else [(w // 2, h - 20, BOARD)]))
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

    def quit(self):
        x("xdotool", "key", "alt+F4")
        try:
            code = self.process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure("Alt+F4: the board still runs after %.0f s" % DEADLINE)
        if code != 0:
            raise Failure("Alt+F4: exit code %d, expected 0" % code)
        self.expect_calls("shutdown", ["stop"])
        print("ok: Alt+F4 ended the board with exit code 0", flush=True)


def scenario_board(args, prefix):
    prefix.place_voice(args.voice)
    board = Board(prefix, os.path.abspath(args.program))
    board.started()
    w, h = board.width, board.height
    # Three circles at the starting look's places; the fourth place is bare.
    board.key("key 3", ["3"], say("3"), [(128 + 200 * 3 + 84, 108 + 150 + 84, BOARD)])
    board.key("key R", ["r"], say("紅色"), [(128 + 84, 108 + 84, RED), (328 + 84, 158 + 84, RED)])
    board.number_panel(5)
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


def snapshot(prefix):
    """The prefix's files and folders, and its registry keys."""
    files = set()
    for folder, folders, names in os.walk(prefix.drive_c):
        for name in folders + names:
            files.add(os.path.relpath(os.path.join(folder, name), prefix.drive_c))
    keys = set()
    for hive in ("system.reg", "user.reg"):
        with open(os.path.join(prefix.root, hive), encoding="utf-8", errors="replace") as reg:
            keys.update(hive + ":" + line.split("]")[0] + "]" for line in reg if line.startswith("["))
    return files, keys


def registry_values(prefix, key):
    """The values of one key of system.reg, as written there."""
    section = "[" + key.replace("\\", "\\\\") + "]"
    values, inside = {}, False
    with open(os.path.join(prefix.root, "system.reg"), encoding="utf-8", errors="replace") as reg:
        for line in reg:
            if line.startswith("["):
                inside = line.startswith(section)
            elif inside and line.startswith('"') and "=" in line:
                name, _, value = line.rstrip("\n").partition("=")
                values[name.strip('"')] = value
    return values


# The uninstaller runs from a copy of itself in the user's temporary folder,
# which Windows deletes at the next restart.
UNINSTALLER_COPY = re.compile(r"users/[^/]+/Temp/~nsu[^/]*\.tmp(/Un[^/]*\.exe)?$")


def scenario_setup(args, prefix):
    prefix.place_voice(args.voice)
    # Wine's own first writes into a fresh prefix come before the snapshot.
    # (Never "wineboot -u": it rewrites the DLLs that the prefixes of other
    # tests share through hard links.)
    prefix.run("cmd", "/c", "exit")
    product_before = sorted(os.listdir(prefix.c("going32")))
    files_before, keys_before = snapshot(prefix)

    code = prefix.run(os.path.abspath(args.setup), "/S")
    if code != 0:
        raise Failure("silent install: exit code %d" % code)
    folder = prefix.c("Program Files (x86)", "Pindoro")
    shipped = ["pindoro.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "libstdc++-6.dll",
               "libgcc_s_dw2-1.dll", "libwinpthread-1.dll", os.path.join("platforms", "qwindows.dll"),
               os.path.join("styles", "qwindowsvistastyle.dll"), "uninstall.exe"]
    missing = [f for f in shipped if not os.path.isfile(os.path.join(folder, f))]
    if missing:
        raise Failure("installed into %s without %s" % (folder, missing))
    shortcut = prefix.c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "Pindoro.lnk")
    if not os.path.isfile(shortcut):
        raise Failure("no Start-menu entry Pindoro at " + shortcut)
    values = registry_values(prefix, r"Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Pindoro")
    for name, want in (("DisplayName", '"Pindoro"'), ("DisplayVersion", '"1.0.0.0"'),
                       ("Publisher", '"Tessivar"'),
                       ("UninstallString", r'"\"C:\\Program Files (x86)\\Pindoro\\uninstall.exe\""'),
                       ("QuietUninstallString",
                        r'"\"C:\\Program Files (x86)\\Pindoro\\uninstall.exe\" /S"')):
        if values.get(name) != want:
            raise Failure("uninstall entry %s: %s, expected %s (all: %s)" % (name, values.get(name), want, values))
    if sorted(os.listdir(prefix.c("going32"))) != product_before:
        raise Failure("the setup program wrote into c:\\going32: %s" % os.listdir(prefix.c("going32")))
    print("ok: installed silently into Program Files (x86)\\Pindoro, with its Start-menu entry "
          "and uninstall entry", flush=True)

    board = Board(prefix, r"C:\Program Files (x86)\Pindoro\pindoro.exe")
    board.started()
    board.quit()
    subprocess.run(["wineserver", "-w"], env=prefix.env, check=True)
    os.remove(prefix.voice_log)

    code = prefix.run(r"C:\Program Files (x86)\Pindoro\uninstall.exe", "/S")
    if code != 0:
        raise Failure("silent uninstall: exit code %d" % code)
    files_after, keys_after = snapshot(prefix)
    changed = sorted(f for f in files_after ^ files_before if not UNINSTALLER_COPY.match(f))
    changed += sorted(keys_after ^ keys_before)
    if changed:
        raise Failure("files and registry keys not as before the install: %s" % changed)
    if sorted(os.listdir(prefix.c("going32"))) != product_before:
        raise Failure("uninstalling changed c:\\going32: %s" % os.listdir(prefix.c("going32")))
    print("ok: uninstalled silently, nothing left behind", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=["board", "setup", "scaled"])
    parser.add_argument("--program")
    parser.add_argument("--setup")
    parser.add_argument("--voice", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    if "WINEPREFIX" not in os.environ or "DISPLAY" not in os.environ:
        sys.exit("run through wine-run.sh with PINDORO_WINE_DISPLAY=xvfb")
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    prefix = Prefix(args.work)
    try:
        {"board": scenario_board, "setup": scenario_setup,
         "scaled": scenario_scaled}[args.scenario](args, prefix)
    except Failure as failure:
        print("FAIL: %s" % failure, flush=True)
        output = os.path.join(args.work, "wine-output.txt")
        if os.path.exists(output):
            print("Wine's output:\n" + open(output, errors="replace").read()[-3000:], flush=True)
        return 1
    print("PASS: %s" % args.scenario, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
