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
        speaks through the recording voice in c:\\going32 while its own voice
        stays silent, and the silent uninstall leaves nothing behind.
    wine_board.py setup-voice --setup pindoro-setup.exe --work DIR [--folder DIR]
        with no c:\\going32, the setup program installs into a folder named
        with spaces and Chinese characters, and the board is heard saying its
        welcome and the keys 3 and R through its own voice.

Input goes in through xdotool, the screen comes back through ImageMagick's
import, what was spoken from the recording voice's log, what was heard from
ALSA's file plug-in under Wine's ALSA driver (wine_voice.py). Every wait has a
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
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_harness  # noqa: E402
from board_screen import BOARD, PALETTE, PEACH, START_UP_SPEECH  # noqa: E402
from e2e_harness import Failure, Image, geometry_of, say  # noqa: E402
import wine_voice  # noqa: E402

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

    def started(self, calls=True):
        def window():
            self.alive()
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Pindoro$"],
                                   capture_output=True, text=True).stdout.split()
            return found[0] if found else None

        wid = wait_for("the board's window to be mapped", window)

        def geometry():
            return geometry_of(x("xwininfo", "-id", wid))

        want = (0, 0, self.width, self.height)
        try:
            wait_for("the window to cover the screen", lambda: geometry() == want)
        except Failure:
            raise Failure("window geometry %s, expected %s" % (geometry(), want))
        print("ok: window %s covers the %dx%d screen" % (wid, self.width, self.height), flush=True)
        w, h = self.width, self.height
        # The bare board shows in all four corners' reach, inside the closed
        # edge panels; the starting look's circles are elsewhere.
        self.expect_screen("the board drawn over the whole screen",
                           [(20, h - 20, BOARD), (w - 20, h - 20, BOARD), (w - 20, 20, BOARD),
                            (w // 2, h - 20, BOARD)])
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
    board = Board(prefix, os.path.abspath(args.program))
    board.started()
    w, h = board.width, board.height
    # Three circles at the starting look's places; the fourth place is bare.
    board.key("key 3", ["3"], say("3"), [(128 + 200 * 3 + 84, 108 + 150 + 84, BOARD)])
    board.key("key R", ["r"], say("紅色"), [(128 + 84, 108 + 84, RED), (328 + 84, 158 + 84, RED)])
    board.number_panel(5)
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
    capture = os.path.join(prefix.work, "capture.raw")
    wine_voice.use_file_device(prefix.env, prefix.work, capture)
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
               os.path.join("styles", "qwindowsvistastyle.dll"), "uninstall.exe"] + OWN_VOICE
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
    board.key("key 3", ["3"], say("3"))
    board.quit()
    subprocess.run(["wineserver", "-w"], env=prefix.env, check=True)
    os.remove(prefix.voice_log)
    # The start-up phrases and the key went to the outside product's library.
    loud = wine_voice.sounding(wine_voice.read_samples(capture))
    if loud is not None:
        raise Failure("the board's own voice spoke (%d samples of sound) while c:\\going32 "
                      "held the voice" % (loud[1] - loud[0]))
    print("ok: the recording voice in c:\\going32 heard every call; the board's own stayed silent",
          flush=True)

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


# The board's own voice as the setup installs it.
OWN_VOICE = ["govcapi.dll", os.path.join("espeak-ng-data", "phontab"),
             os.path.join("espeak-ng-data", "cmn_dict"), os.path.join("espeak-ng-data", "en_dict"),
             os.path.join("espeak-ng-data", "lang", "sit", "cmn-Latn-pinyin"),
             os.path.join("licenses", "espeak-ng", "COPYING")]


def heard(step, capture, mark, shortest, longest):
    """Waits for a phrase past byte `mark` of the capture, followed by a
    second of silence; its length must be between the bounds (seconds)."""
    quiet_after = wine_voice.RATE  # samples of silence that end a phrase

    def ended():
        samples = wine_voice.read_samples(capture, mark)
        span = wine_voice.sounding(samples)
        return span if span and len(samples) - span[1] > quiet_after else None

    span = wait_for(step + ": heard", ended)
    seconds = (span[1] - span[0]) / wine_voice.RATE
    if not shortest <= seconds <= longest:
        raise Failure("%s: %.2f s of sound, expected %.1f to %.1f s" % (step, seconds, shortest, longest))
    print("ok: %s: %.2f s heard" % (step, seconds), flush=True)
    return os.path.getsize(capture)


def scenario_setup_voice(args, prefix):
    capture = os.path.join(prefix.work, "capture.raw")
    wine_voice.use_file_device(prefix.env, prefix.work, capture)
    folder = "C:\\" + args.folder
    # /D= takes the rest of the command line, unquoted even with spaces in it:
    # through cmd, which hands its line on as it is.
    code = prefix.run("cmd", "/c", "%s /S /D=%s" % (windows_path(args.setup), folder))
    if code != 0:
        raise Failure("silent install into %s: exit code %d" % (folder, code))
    installed = prefix.c(*args.folder.split("\\"))
    missing = [f for f in ["pindoro.exe"] + OWN_VOICE if not os.path.isfile(os.path.join(installed, f))]
    if missing:
        raise Failure("installed into %s without %s" % (folder, missing))
    if os.path.exists(prefix.c("going32")):
        raise Failure("c:\\going32 exists")
    print("ok: installed silently into " + folder, flush=True)

    board = Board(prefix, folder + "\\pindoro.exe")
    board.started(calls=False)
    # The welcome comes after the start-up phrases, each stopped at once.
    mark = heard("the welcome", capture, 0, 2.0, 9.0)
    x("xdotool", "key", "3")
    mark = heard("key 3", capture, mark, 0.15, 2.0)
    x("xdotool", "key", "r")
    heard("key R", capture, mark, 0.3, 2.5)
    board.quit(calls=False)
    subprocess.run(["wineserver", "-w"], env=prefix.env, check=True)

    code = prefix.run(folder + "\\uninstall.exe", "/S")
    subprocess.run(["wineserver", "-w"], env=prefix.env, check=True)
    if code != 0 or os.path.exists(installed):
        raise Failure("silent uninstall: exit code %d, %s left: %s" % (
            code, folder, os.listdir(installed) if os.path.exists(installed) else "-"))
    print("ok: uninstalled silently, %s gone" % folder, flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=["board", "setup", "setup-voice"])
    parser.add_argument("--program")
    parser.add_argument("--setup")
    parser.add_argument("--voice")
    parser.add_argument("--folder", default="Pindoro")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    if "WINEPREFIX" not in os.environ or "DISPLAY" not in os.environ:
        sys.exit("run through wine-run.sh with PINDORO_WINE_DISPLAY=xvfb")
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    prefix = Prefix(args.work)
    try:
        {"board": scenario_board, "setup": scenario_setup,
         "setup-voice": scenario_setup_voice}[args.scenario](args, prefix)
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
