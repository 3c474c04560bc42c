#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later

"""The harness of the end-to-end runs: an X server of their own, a window
manager if asked, input through xdotool (XTEST), screenshots through
ImageMagick's import, and the log of the recording voice library.

Every wait has a deadline; a failure says what was expected and what was
seen, and keeps the screenshot it judged in the run's work folder. Only the
standard library is used, so Debian's /usr/bin/python3 is enough.
"""

import ctypes
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import time
import zlib

DEADLINE = 10.0  # seconds for any one condition to come true
# A start waits on the X server, the window manager and the board all coming
# up, which a machine running many tests at once can stretch well past that.
START_DEADLINE = 30.0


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
# Processes

LIBC = ctypes.CDLL(None, use_errno=True)
PR_SET_PDEATHSIG = 1


def _die_with_harness():
    # Whatever ends this harness, even a SIGKILL from a test timeout, ends its children too.
    LIBC.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def run_scenario(args, body):
    """Runs body(), one scenario, and prints its verdict; the exit code. A
    terminated harness still takes its processes down with it."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    started = time.monotonic()
    try:
        body()
    except Failure as failure:
        print("FAIL: %s" % failure)
        if getattr(failure, "screen", None):
            print("screenshot at the failure: %s" % failure.screen)
        print("logs and screenshots: %s" % os.path.abspath(args.work))
        return 1
    print("PASS: %s in %.1f s" % (args.scenario, time.monotonic() - started))
    return 0


def run_session(args, kind, scenario=None):
    """Runs one scenario on a board brought up by the session class kind:
    started, the scenario's steps (none for a bare start), then the quit.
    The verdict and exit code are run_scenario's."""
    def body():
        with kind(args) as s:
            s.started()
            if scenario:
                scenario(s)
            s.quit()

    return run_scenario(args, body)


def missing_tools(tools):
    """The programs of tools that are not on the PATH, said as a failure;
    True when any is missing."""
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        print("FAIL: %s not installed (scripts/install-deps.sh test installs them)" % " ".join(missing))
    return bool(missing)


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


# ---------------------------------------------------------------------------
# The recording voice's log: "stop", or "text" and the Big5 bytes in hex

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



def _x11():
    """libX11 through ctypes, with the calls the grab probes make."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_ulong]
    x11.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                                 ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                                 ctypes.c_ulong]
    x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


GRAB_MODE_ASYNC = 1
GRAB_SUCCESS = 0


def _grab_refused(display, what, grab, ungrab):
    """Whether the X server refuses a grab of our own of `what` (AlreadyGrabbed:
    another client holds it); a grab it grants is let go at once. grab(x11,
    connection, root) asks for it, ungrab(x11, connection) lets it go."""
    x11 = _x11()
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise Failure("could not open display %s to look at the %s" % (display, what))
    try:
        status = grab(x11, connection, x11.XDefaultRootWindow(connection))
        if status == GRAB_SUCCESS:
            ungrab(x11, connection)
        return status != GRAB_SUCCESS
    finally:
        x11.XCloseDisplay(connection)


def keyboard_grabbed(display):
    """Whether some client of the X server holds the keyboard."""
    return _grab_refused(
        display, "keyboard",
        lambda x11, connection, root: x11.XGrabKeyboard(connection, root, 0, GRAB_MODE_ASYNC,
                                                        GRAB_MODE_ASYNC, 0),
        lambda x11, connection: x11.XUngrabKeyboard(connection, 0))


def pointer_grabbed(display):
    """Whether some client of the X server holds the pointer."""
    return _grab_refused(
        display, "pointer",
        lambda x11, connection, root: x11.XGrabPointer(connection, root, 0, 0, GRAB_MODE_ASYNC,
                                                       GRAB_MODE_ASYNC, 0, 0, 0),
        lambda x11, connection: x11.XUngrabPointer(connection, 0))


def geometry_of(xwininfo):
    """(left, top, width, height) from what `xwininfo -id WINDOW` prints."""
    values = {}
    for line in xwininfo.splitlines():
        if ":" in line:
            k, _, v = line.partition(":")
            values[k.strip()] = v.strip()
    return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                          "Width", "Height"))


class XSession:
    """One X server, perhaps a window manager, and what runs on them; a
    subclass starts its program in start() and checks it in check_alive()."""

    def __init__(self, args):
        self.args = args
        self.width, self.height = (int(v) for v in args.size.split("x"))
        self.work = os.path.abspath(args.work)
        self.voice_log = os.path.join(self.work, "voice.log")
        self.logged = args.voice_log
        self.log_pos = 0
        self.processes = []
        self.shots = 0

    # -- start and stop ------------------------------------------------------

    def __enter__(self):
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        try:
            self.start()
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

    def start(self):
        self.start_x()
        if self.args.wm == "openbox":
            self.start_openbox()
        elif self.args.wm in ("icewm", "fluxbox"):
            self.start_other_wm(self.args.wm)

    def close(self):
        for proc in reversed(self.processes):
            stop_process(proc)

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
        self.wait_openbox_events()

    def start_other_wm(self, name):
        """icewm or fluxbox with their stock settings, kept in a home of this run's own."""
        home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(home, ".icewm"))
        # fluxbox sets its style's wallpaper at every change of the screen's
        # size, and where no program here can it opens a window saying so,
        # which takes the front from the board.
        os.makedirs(os.path.join(home, ".fluxbox"))
        with open(os.path.join(home, ".fluxbox", "overlay"), "w") as overlay:
            overlay.write("background: none\n")
        env = dict(self.env, HOME=home, ICEWM_PRIVCFG=os.path.join(home, ".icewm"))
        with open(os.path.join(self.work, name + ".log"), "wb") as log:
            self.processes.append(spawn([name], env=env, stdout=log, stderr=subprocess.STDOUT))
        wait_for("%s to manage the screen" % name,
                 lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                 check=False), START_DEADLINE)

    def wait_openbox_events(self):
        """Waits until openbox answers an event. It claims the screen before
        its event loop runs, and events that reach it in between can lie
        unread until another one arrives: a window mapped then stays unmapped
        for good. Openbox answers desktop names fewer than its desktops by
        writing the missing ones back; each try sends a new event, which also
        wakes it to read any it left lying."""
        def names():
            return self.run(["xprop", "-root", "_NET_DESKTOP_NAMES"], check=False).count('"')

        end = time.monotonic() + DEADLINE
        while True:
            self.wake_openbox()
            try:
                wait_for("openbox to answer events", lambda: names() > 2, 1)
                return
            except Failure:
                if time.monotonic() > end:
                    raise

    def wake_openbox(self):
        """An event for openbox, which it answers by writing desktop names."""
        self.run(["xprop", "-root", "-f", "_NET_DESKTOP_NAMES", "8u", "-set",
                  "_NET_DESKTOP_NAMES", "desktop 1"])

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
        """Raises Failure once what runs on the server has ended early."""

    def window_geometry(self, window):
        """(left, top, width, height) of an X window."""
        return geometry_of(self.run(["xwininfo", "-id", window]))

    # -- waiting for the screen and the voice --------------------------------

    def wait_screen(self, step, checks, extra=None):
        """Waits until every (label, x, y, colour) holds on one screenshot and
        extra(screenshot), if given, finds no problem."""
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
