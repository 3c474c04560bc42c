#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""The setup program and its uninstaller under Wine, on the X server
wine-run.sh started (DISPLAY) in the prefix it made (WINEPREFIX).

    wine_setup.py silent --setup pindoro-setup.exe --voice govcapi.dll --work DIR
        /S installs the program, its voice and its notices, with its
        Start-menu and uninstall entries; the installed board speaks through
        the recording voice in c:\\going32 while its own stays silent; while the installed board runs, a silent setup
        and the silent uninstall fail and change nothing; once it has
        ended, the uninstall leaves nothing behind.
    wine_setup.py own-voice --setup pindoro-setup.exe --folder DIR --work DIR
        with no c:\\going32, /S /D= installs into C:\\DIR (a name with spaces
        and Chinese characters), and the board is heard saying its welcome
        and the keys 3 and R through its own voice, at ALSA under Wine's
        ALSA driver (wine_voice.py); the uninstall removes the folder.
    wine_setup.py folders --setup pindoro-setup.exe --work DIR
        installs with /D= into folders that are there or not: uninstalling
        removes the folders the setup made and keeps those that were there.
    wine_setup.py second --setup pindoro-setup.exe --into same|elsewhere --work DIR
        installs twice, the second time into the first's folder or
        elsewhere: the earlier install goes, one install and one uninstall
        entry stay, and its uninstall leaves nothing behind.
    wine_setup.py pages --setup pindoro-setup.exe --program pindoro.exe --voice govcapi.dll
                  --texts window_texts.exe --language en|zh-TW --work DIR
        the setup run by hand over a running board: it asks for the board to
        be closed and goes on once it is; the welcome, licence and finish
        pages in the system's language, read back and photographed; the
        finish page starts the installed board; the uninstaller by hand over
        it asks the same, then removes everything.

Pages are read through window_texts.exe (WM_GETTEXT of every control) and
photographed with ImageMagick's import; keys go in through xdotool.
"""

import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys

from wine_board import (DEADLINE, Board, Failure, grab, run_scenario, wait_for,  # noqa: E402
                        windows_path, x)
from e2e_harness import geometry_of, say  # noqa: E402 (found through wine_board)
import wine_voice  # noqa: E402

INSTALLED = r"C:\Program Files (x86)\Pindoro"
# One entry a program: the board and the recorder.
START_MENU_ENTRIES = ["Pindoro Recorder.lnk", "Pindoro.lnk"]
UNINSTALL_KEY = r"Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Pindoro"
SHIPPED = ["pindoro.exe", "pindoro-recorder.exe", "pindoro-shortcuts.exe", "Qt6Core.dll", "Qt6Gui.dll",
            "Qt6Widgets.dll", "libstdc++-6.dll",
           "libgcc_s_dw2-1.dll", "libwinpthread-1.dll", r"platforms\qwindows.dll",
           r"styles\qwindowsvistastyle.dll", "uninstall.exe",
           # The board's own voice.
           "govcapi.dll", r"espeak-ng-data\phontab", r"espeak-ng-data\cmn_dict",
           r"espeak-ng-data\en_dict", r"espeak-ng-data\lang\sit\cmn-Latn-pinyin"]
# Each notice and a phrase that shows it is the right text.
NOTICES = [
    (r"licenses\pindoro\COPYING.txt", "GNU GENERAL PUBLIC LICENSE"),
    (r"licenses\pindoro\README.txt", "either version 3 of the License, or (at your option)"),
    (r"licenses\qt\LGPL-3.0-only.txt", "GNU LESSER GENERAL PUBLIC LICENSE"),
    (r"licenses\qt\GPL-3.0-only.txt", "GNU GENERAL PUBLIC LICENSE"),
    (r"licenses\qt\THIRD-PARTY.txt", "HarfBuzz"),
    (r"licenses\qt\README.txt", "pindoro-1.0.0.0-source.tar"),
    (r"licenses\mingw-w64\README.txt", "GCC Runtime Library Exception"),
    (r"licenses\mingw-w64\gcc-mingw-w64-i686-posix-runtime.txt", "GCC RUNTIME LIBRARY EXCEPTION"),
    (r"licenses\mingw-w64\mingw-w64-i686-dev.txt", "winpthreads"),
    (r"licenses\espeak-ng\COPYING", "GNU GENERAL PUBLIC LICENSE"),
    (r"licenses\espeak-ng\COPYING.UCD", "Unicode"),
]
# Left by an uninstaller in the user's temporary folder, which Windows
# empties at the next restart: NSIS's copy it runs from, or the file a
# run in place moved itself to.
UNINSTALLER_LEFT = re.compile(r"users/[^/]+/Temp/(~nsu[^/]*\.tmp(/Un[^/]*\.exe)?|ns[^/]*\.tmp)$")


def unix(prefix, windows_path):
    """The host path of C:\\... in the prefix."""
    assert windows_path[:3].upper() == "C:\\"
    return os.path.join(prefix.drive_c, *windows_path[3:].split("\\"))


def registry_values(prefix, key):
    """The values of one key of HKLM as the running prefix has them (reg.exe
    asks wineserver; its files on disk lag behind), as reg query shows them:
    strings as they are, numbers as 0x... Read through reg export, whose
    file is UTF-16: reg query writes in the ANSI code page, which turns a
    folder named in Chinese into question marks."""
    exported = os.path.join(prefix.work, "registry-export.reg")
    if os.path.exists(exported):
        os.remove(exported)
    subprocess.run(["wine", "reg", "export", "HKLM\\" + key, windows_path(exported), "/y"],
                   env=prefix.env, capture_output=True)
    if not os.path.exists(exported):
        return {}
    with open(exported, "rb") as f:
        text = f.read().decode("utf-16")
    values = {}
    for line in text.splitlines():
        m = re.match(r'"((?:[^"\\]|\\.)*)"=(.*)$', line)
        if not m:
            continue
        name, value = re.sub(r"\\(.)", r"\1", m.group(1)), m.group(2)
        if value.startswith('"') and value.endswith('"'):
            values[name] = re.sub(r"\\(.)", r"\1", value[1:-1])
        elif value.startswith("dword:"):
            values[name] = hex(int(value[6:], 16))
    return values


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


def differences(before, after):
    files = sorted(f for f in after[0] ^ before[0] if not UNINSTALLER_LEFT.match(f))
    return files + sorted(after[1] ^ before[1])


def installed_state(prefix, folder=INSTALLED):
    """Every installed file with its bytes, the Start-menu entry and the
    uninstall entry: what "changed nothing" compares."""
    state = {}
    root = unix(prefix, folder)
    for where in (root, prefix.c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")):
        # (os.walk of a folder not there yields nothing.)
        for dirpath, _, names in os.walk(where):
            for name in names:
                path = os.path.join(dirpath, name)
                with open(path, "rb") as f:
                    state[os.path.relpath(path, prefix.drive_c)] = hashlib.sha256(f.read()).hexdigest()
    state["uninstall entry"] = registry_values(prefix, UNINSTALL_KEY)
    return state


def quiet_uninstall(prefix, run=None):
    """Runs the uninstall entry's QuietUninstallString as Windows does, the
    line as it is (through a batch file: wine would quote its parts)."""
    command = registry_values(prefix, UNINSTALL_KEY).get("QuietUninstallString")
    if not command:
        raise Failure("no QuietUninstallString to run")
    batch = os.path.join(prefix.work, "uninstall.bat")
    with open(batch, "w", newline="\r\n") as f:
        f.write("@echo off\n%s\nexit /b %%errorlevel%%\n" % command)
    return (run or prefix.run)("cmd", "/c", windows_path(batch))


def check_install(prefix, folder=INSTALLED):
    root = unix(prefix, folder)
    missing = [f for f in SHIPPED if not os.path.isfile(os.path.join(root, *f.split("\\")))]
    if missing:
        raise Failure("installed into %s without %s" % (folder, missing))
    for notice, phrase in NOTICES:
        path = os.path.join(root, *notice.split("\\"))
        if not os.path.isfile(path):
            raise Failure("no notice %s\\%s" % (folder, notice))
        with open(path, encoding="utf-8", errors="replace") as f:
            if phrase not in f.read():
                raise Failure("%s does not say %r" % (notice, phrase))
    print("ok: %d files and %d notices installed in %s" % (len(SHIPPED), len(NOTICES), folder), flush=True)
    values = registry_values(prefix, UNINSTALL_KEY)
    for name, want in (("DisplayName", "Pindoro"), ("DisplayVersion", "1.0.0.0"), ("Publisher", "Tessivar"),
                       ("InstallLocation", folder),
                       ("UninstallString", '"%s\\uninstall.exe" _?=%s' % (folder, folder)),
                       ("QuietUninstallString", '"%s\\uninstall.exe" /S _?=%s' % (folder, folder))):
        if values.get(name) != want:
            raise Failure("uninstall entry %s: %r, expected %r (all: %s)" % (name, values.get(name), want, values))
    # The size, in KiB, of what was installed.
    size = sum(os.path.getsize(os.path.join(d, n)) for d, _, names in os.walk(root) for n in names) // 1024
    listed = int(values.get("EstimatedSize", "0"), 16)
    if not 0.9 * size <= listed <= 1.1 * size:
        raise Failure("uninstall entry EstimatedSize %d KiB, the files take %d KiB" % (listed, size))
    print("ok: uninstall entry with version, publisher and size (%d KiB)" % listed, flush=True)


def scenario_silent(args, prefix):
    prefix.place_voice(args.voice)
    capture = os.path.join(prefix.work, "capture.raw")
    wine_voice.use_file_device(prefix.env, prefix.work, capture)
    # Wine's own first writes into a fresh prefix come before the snapshot.
    # (Never "wineboot -u": it rewrites the DLLs that the prefixes of other
    # tests share through hard links.)
    prefix.run("cmd", "/c", "exit")
    product_before = sorted(os.listdir(prefix.c("going32")))
    before = snapshot(prefix)

    code = prefix.run(os.path.abspath(args.setup), "/S")
    if code != 0:
        raise Failure("silent install: exit code %d" % code)
    check_install(prefix)
    for entry in START_MENU_ENTRIES:
        shortcut = prefix.c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", entry)
        if not os.path.isfile(shortcut):
            raise Failure("no Start-menu entry %s at %s" % (entry[:-4], shortcut))
    if sorted(os.listdir(prefix.c("going32"))) != product_before:
        raise Failure("the setup program wrote into c:\\going32: %s" % os.listdir(prefix.c("going32")))

    board = Board(prefix, INSTALLED + r"\pindoro.exe")
    board.started()
    board.key("key 3", ["3"], say("3"))
    # The start-up phrases and the key went to the outside product's library.
    loud = wine_voice.sounding(wine_voice.read_samples(capture))
    if loud is not None:
        raise Failure("the board's own voice spoke (%d samples of sound) while c:\\going32 "
                      "held the voice" % (loud[1] - loud[0]))
    print("ok: the recording voice in c:\\going32 heard every call; the board's own stayed silent",
          flush=True)
    state = installed_state(prefix)
    setup = os.path.abspath(args.setup)
    for what, run in (("silent setup", lambda: run_beside(prefix, setup, "/S")),
                      ("silent uninstall", lambda: quiet_uninstall(prefix, lambda *a: run_beside(prefix, *a))),
                      # NSIS's own way, from a copy in the temporary folder: the
                      # exit code is that of the copying, but it too must change nothing.
                      ("uninstall.exe /S", lambda: run_beside(prefix, INSTALLED + r"\uninstall.exe", "/S"))):
        code = run()
        if what != "uninstall.exe /S" and code == 0:
            raise Failure("%s over the running board: exit code 0" % what)
        now = installed_state(prefix)
        changed = sorted(k for k in set(state) | set(now) if state.get(k) != now.get(k))
        if changed:
            raise Failure("%s over the running board changed %s" % (what, changed))
        board.alive()
        print("ok: %s over the running board: exit code %d, nothing changed" % (what, code), flush=True)
    board.quit()
    subprocess.run(["wineserver", "-w"], env=prefix.env, check=True)
    os.remove(prefix.voice_log)

    code = quiet_uninstall(prefix)
    if code != 0:
        raise Failure("silent uninstall: exit code %d" % code)
    changed = differences(before, snapshot(prefix))
    if changed:
        raise Failure("files and registry keys not as before the install: %s" % changed)
    if sorted(os.listdir(prefix.c("going32"))) != product_before:
        raise Failure("uninstalling changed c:\\going32: %s" % os.listdir(prefix.c("going32")))
    print("ok: uninstalled silently, nothing left behind", flush=True)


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


def scenario_own_voice(args, prefix):
    capture = os.path.join(prefix.work, "capture.raw")
    wine_voice.use_file_device(prefix.env, prefix.work, capture)
    folder = "C:\\" + args.folder
    # /D= takes the rest of the command line, unquoted even with spaces in it:
    # through cmd, which hands its line on as it is.
    code = prefix.run("cmd", "/c", "%s /S /D=%s" % (windows_path(args.setup), folder))
    if code != 0:
        raise Failure("silent install into %s: exit code %d" % (folder, code))
    check_install(prefix, folder)
    if os.path.exists(prefix.c("going32")):
        raise Failure("c:\\going32 exists")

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

    # NSIS's own way, from a copy in the temporary folder: the uninstall
    # entry's line goes through a batch file, read in the ANSI code page,
    # which lacks the folder's characters.
    code = prefix.run(folder + "\\uninstall.exe", "/S")
    subprocess.run(["wineserver", "-w"], env=prefix.env, check=True)
    installed = unix(prefix, folder)
    if code != 0 or os.path.exists(installed):
        raise Failure("silent uninstall: exit code %d, %s left: %s" % (
            code, folder, os.listdir(installed) if os.path.exists(installed) else "-"))
    print("ok: uninstalled silently, %s gone" % folder, flush=True)


# Where to install, and what is there before: folders the setup makes go
# again, folders that were there stay (with whatever they hold).
FOLDER_CASES = [
    ("three new levels", r"C:\Kids\Games\Pindoro", []),
    ("a parent that holds a file", r"C:\Tools\Pindoro", [r"C:\Tools\notes.txt"]),
    ("the folder itself there, empty", r"C:\Ours", [r"C:\Ours"]),
]


def scenario_folders(args, prefix):
    prefix.run("cmd", "/c", "exit")
    for name, folder, present in FOLDER_CASES:
        for path in present:
            if path.endswith(".txt"):
                os.makedirs(os.path.dirname(unix(prefix, path)), exist_ok=True)
                with open(unix(prefix, path), "w") as f:
                    f.write("the user's own\n")
            else:
                os.makedirs(unix(prefix, path), exist_ok=True)
        before = snapshot(prefix)
        code = prefix.run(os.path.abspath(args.setup), "/S", "/D=" + folder)
        if code != 0:
            raise Failure("%s: silent install into %s: exit code %d" % (name, folder, code))
        check_install(prefix, folder)
        code = quiet_uninstall(prefix)
        if code != 0:
            raise Failure("%s: silent uninstall: exit code %d" % (name, code))
        changed = differences(before, snapshot(prefix))
        if changed:
            raise Failure("%s: after uninstalling from %s, not as before: %s" % (name, folder, changed))
        print("ok: %s: %s installed and uninstalled, the folders as before" % (name, folder), flush=True)


# Two installs one after the other (None: no /D=, the setup's own choice):
# where the second one goes. One install and one uninstall entry remain, and
# uninstalling it leaves the prefix as before the first. "by hand": the
# first install's folder deleted before the second, its entry left behind.
SECOND_CASES = [
    ("into another folder", None, r"C:\Kids\Pindoro", r"C:\Kids\Pindoro", False),
    ("again with no folder: the one recorded", r"C:\Kids\Pindoro", None, r"C:\Kids\Pindoro",
     False),
    ("beside the first, in a folder the first made", r"C:\Kids\Pindoro", r"C:\Kids\Other",
     r"C:\Kids\Other", False),
    ("the same folder again", None, None, INSTALLED, False),
    ("over an entry whose folder was deleted by hand", None, r"C:\Kids\Pindoro",
     r"C:\Kids\Pindoro", True),
]


def scenario_second(args, prefix):
    prefix.run("cmd", "/c", "exit")
    shortcuts = prefix.c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")
    for name, first, second, where, by_hand in SECOND_CASES:
        if (where == (first or INSTALLED)) != (args.into == "same"):
            continue
        before = snapshot(prefix)
        for folder in (first, second):
            code = prefix.run(os.path.abspath(args.setup), "/S", *(["/D=" + folder] if folder else []))
            if code != 0:
                raise Failure("%s: silent install into %s: exit code %d" % (name, folder, code))
            if by_hand and folder is first:
                shutil.rmtree(unix(prefix, first or INSTALLED))
        check_install(prefix, where)
        for folder in {first or INSTALLED, second or INSTALLED} - {where}:
            if os.path.exists(unix(prefix, folder)):
                raise Failure("%s: the earlier install is still in %s: %s"
                              % (name, folder, sorted(os.listdir(unix(prefix, folder)))))
        links = sorted(f for f in os.listdir(shortcuts) if f.endswith(".lnk"))
        if links != START_MENU_ENTRIES:
            raise Failure("%s: Start-menu entries %s" % (name, links))
        code = quiet_uninstall(prefix)
        if code != 0:
            raise Failure("%s: silent uninstall: exit code %d" % (name, code))
        changed = differences(before, snapshot(prefix))
        if changed:
            raise Failure("%s: after uninstalling, not as before the first install: %s"
                          % (name, changed))
        print("ok: %s: one install, in %s, and nothing left after its uninstall" % (name, where),
              flush=True)


# What each page says, by language: the window's title, and phrases of the
# page that show it is the right one in the right language.
PAGES = {
    "en": {"title": "Pindoro Setup", "uninstall": "Pindoro Uninstall",
           "uninstall confirm": ["&Uninstall"], "uninstalled": ["Completed", "&Close"],
           "running": ["Pindoro is running"],
           "welcome": ["Welcome to Pindoro Setup"],
           "licence": ["License Agreement", "GNU GENERAL PUBLIC LICENSE", "I &Agree"],
           "finish": ["Completing Pindoro Setup", "&Run Pindoro"]},
    "zh-TW": {"title": "Pindoro 安裝", "uninstall": "Pindoro 解除安裝",
              "uninstall confirm": ["解除安裝(&U)"], "uninstalled": ["已完成", "關閉(&C)"],
              "running": ["Pindoro 正在執行"],
              "welcome": ["歡迎使用 Pindoro 安裝精靈"],
              "licence": ["授權協議", "Pindoro 是自由軟體", "GNU GENERAL PUBLIC LICENSE", "我同意(&A)"],
              "finish": ["即將完成安裝 Pindoro", "執行 Pindoro(&R)"]},
}


class Setup:
    """One interactive run of the setup program, judged from its windows."""

    def __init__(self, prefix, args, argv=None, title=None):
        self.prefix, self.texts = prefix, os.path.abspath(args.texts)
        self.words = PAGES[args.language]
        self.title = title or self.words["title"]
        if argv:
            out = open(os.path.join(prefix.work, "wine-output.txt"), "ab")
            self.process = subprocess.Popen(["wine", *argv], cwd=prefix.work, env=prefix.env,
                                            stdout=out, stderr=subprocess.STDOUT)
        else:
            self.process = prefix.start(os.path.abspath(args.setup))

    def windows(self):
        out = subprocess.run(["wine", self.texts], env=self.prefix.env, capture_output=True,
                             text=True, errors="replace").stdout
        windows = []
        for line in out.splitlines():
            if line.startswith("window "):
                windows.append([line[len("window "):].strip(), []])
            elif windows and line.startswith("  "):
                windows[-1][1].append(line[2:].partition(" ")[2])
        return windows

    def page(self, step, phrases):
        """Waits until one window shows every phrase; its texts."""
        last = []

        def shown():
            if self.process.poll() is not None:
                raise Failure("%s: the setup program ended with exit code %d"
                              % (step, self.process.returncode))
            last[:] = self.windows()
            for title, texts in last:
                joined = "\n".join([title] + texts)
                if all(p in joined for p in phrases):
                    return title, texts
            return None

        try:
            title, texts = wait_for(step, shown)
        except Failure:
            raise Failure("%s: no window shows %s; windows: %s" % (step, phrases, [
                (t, [s[:80] for s in texts if s]) for t, texts in last]))
        print("ok: %s: %s" % (step, " | ".join(phrases)), flush=True)
        return title, texts

    def photograph(self, step, title, work):
        """The page as the screen shows it: saved, and looked at. A drawn page
        has its white header with a title in dark letters over a grey body
        with more text and its buttons; an unpainted one is one colour."""
        wid = named(title.strip())
        if not wid:
            raise Failure("%s: no X window named %r" % (step, title))
        left, top, width, height = geometry(wid[-1])
        px = grab()
        path = os.path.join(work, step.replace(" ", "-") + ".png")
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, left, top),
                        path], check=True)

        def dark(x0, y0, x1, y1):
            # Darker than mid-grey: the strokes of Latin and of Chinese letters.
            return sum(1 for y in range(y0, y1, 1) for x in range(x0, x1, 2) if sum(px(x, y)) < 400)

        header = dark(left + 10, top + 5, left + width - 80, top + 45)
        body = dark(left + 10, top + 60, left + width - 10, top + height - 60)
        background = px(left + width // 2, top + height - 8)
        if header < 20 or body < 200 or sum(background) > 740 or sum(background) < 300:
            raise Failure("%s: the page does not look drawn (%d dark pixels in the title, %d in the "
                          "body, bottom %s): see %s" % (step, header, body, background, path))
        print("ok: %s photographed (%s): title and body drawn" % (step, path), flush=True)

    def key(self, *keys):
        # Keys go to the window under the pointer: no window manager here.
        wid = named(self.title)
        if wid:
            left, top, width, height = geometry(wid[-1])
            x("xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        x("xdotool", "key", "--delay", "100", *keys)


def geometry(wid):
    return geometry_of(x("xwininfo", "-id", wid))


def named(title):
    """The visible X windows titled so (NSIS pads some titles with a space)."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s *$" % re.escape(title)],
                          capture_output=True, text=True).stdout.split()


def run_beside(prefix, *argv):
    """Runs a Windows program to its end while others (a board) go on
    running, then waits for what it left running of an uninstaller's
    (NSIS's copy in the temporary folder); its exit code."""
    code = subprocess.run(["wine", *argv], cwd=prefix.work, env=prefix.env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def copies():
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    cmdline = f.read()
                with open("/proc/%s/environ" % pid, "rb") as f:
                    environ = f.read().split(b"\0")
            except OSError:
                continue
            if b"~nsu" in cmdline and ("WINEPREFIX=" + prefix.root).encode() in environ:
                found.append(pid)
        return found

    wait_for("the uninstaller's copy to end", lambda: not copies())
    return code


def scenario_pages(args, prefix):
    prefix.place_voice(args.voice)
    prefix.run("cmd", "/c", "exit")
    words = PAGES[args.language]
    # A board already runs (the one of the build folder, which holds the
    # same named object as an installed one).
    board = Board(prefix, os.path.abspath(args.program))
    board.started()
    setup = Setup(prefix, args)
    setup.page("the running board found", [words["title"]] + words["running"])
    if os.path.exists(unix(prefix, INSTALLED)):
        raise Failure("the setup wrote %s while the board ran" % INSTALLED)
    # The user closes the board, then answers Retry.
    subprocess.run(["wine", "taskkill", "/im", "pindoro.exe"], env=prefix.env, capture_output=True)
    try:
        board.process.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        raise Failure("the board did not close when asked")
    setup.key("Return")

    title, _ = setup.page("welcome page", [words["title"]] + words["welcome"])
    setup.key("Return")
    title, _ = setup.page("licence page", words["licence"])
    setup.photograph("licence page", title, args.work)
    setup.key("Return")  # I Agree
    setup.page("folder page", [INSTALLED])
    setup.key("Return")  # Install
    title, _ = setup.page("finish page", words["finish"])
    setup.photograph("finish page", title, args.work)
    check_install(prefix)
    setup.key("Return")  # Finish, with "run Pindoro" ticked
    try:
        code = setup.process.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        raise Failure("the setup program still runs after Finish")
    if code != 0:
        raise Failure("the interactive setup ended with exit code %d" % code)

    def board_window():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Pindoro$"],
                               capture_output=True, text=True).stdout.split()
        return found or None

    wait_for("the finish page to start the installed board", board_window)
    print("ok: the finish page started the board", flush=True)

    # The uninstaller by hand, as the programs list starts it, over that
    # board: it asks too, and once the board is closed removes everything.
    command = registry_values(prefix, UNINSTALL_KEY).get("UninstallString")
    batch = os.path.join(prefix.work, "uninstall-by-hand.bat")
    with open(batch, "w", newline="\r\n") as f:
        f.write("@echo off\n%s\nexit /b %%errorlevel%%\n" % command)
    uninstall = Setup(prefix, args, ["cmd", "/c", windows_path(batch)], words["uninstall"])
    uninstall.page("uninstall: the running board found", [words["uninstall"]] + words["running"])
    subprocess.run(["wine", "taskkill", "/im", "pindoro.exe"], env=prefix.env, capture_output=True)
    wait_for("the board to close when asked", lambda: not board_window())
    uninstall.key("Return")  # Retry
    uninstall.page("uninstall: confirm page", [words["uninstall"], INSTALLED] + words["uninstall confirm"])
    uninstall.key("Return")  # Uninstall
    uninstall.page("uninstall: done", [words["uninstall"]] + words["uninstalled"])
    uninstall.key("Return")  # Close
    try:
        code = uninstall.process.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        raise Failure("the uninstaller still runs after Close")
    subprocess.run(["wineserver", "-w"], env=prefix.env, check=True)
    if code != 0:
        raise Failure("the uninstall by hand ended with exit code %d" % code)
    if os.path.exists(unix(prefix, INSTALLED)) or registry_values(prefix, UNINSTALL_KEY):
        raise Failure("after the uninstall by hand, %s or its entry is still there" % INSTALLED)
    print("ok: uninstalled by hand once the board was closed, nothing left", flush=True)


SCENARIOS = {"silent": scenario_silent, "own-voice": scenario_own_voice,
             "folders": scenario_folders, "second": scenario_second, "pages": scenario_pages}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--setup", required=True)
    parser.add_argument("--voice")
    parser.add_argument("--program")
    parser.add_argument("--texts")
    parser.add_argument("--language", choices=sorted(PAGES), default="en")
    parser.add_argument("--folder", default="Pindoro")
    parser.add_argument("--into", choices=["same", "elsewhere"], default="elsewhere",
                        help="where the second install goes (second)")
    parser.add_argument("--work", required=True)
    return run_scenario(SCENARIOS, parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
