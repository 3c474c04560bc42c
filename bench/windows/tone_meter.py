#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Run by bench/windows/tones.sh inside wine-run.sh's prefix: every board text
spoken by govcapi-defaults.dll and by govcapi.dll, heard through Wine's ALSA
driver, then measured by the Linux tone meter (--analyze)."""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                "tests", "windows"))
import wine_voice  # noqa: E402


def capture_texts(args, env, work, library, texts):
    """The capture of one library and the byte offsets of each text in it."""
    capture = os.path.join(work, os.path.basename(library) + ".raw")
    wine_voice.use_file_device(env, work, capture)
    steps = []
    for text in texts:
        # The library keeps its device open 3 s after a phrase, and Wine
        # writes silence meanwhile: a phrase ends where the capture keeps still.
        steps += ["mark", "say:" + text, "sound", "still:500", "mark"]
    argv = ["wine", os.path.abspath(args.probe), wine_voice.windows_path(library),
            wine_voice.windows_path(capture)] + steps
    done = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=1800)
    if done.returncode != 0:
        sys.exit("probe failed (%d): %s" % (done.returncode, done.stdout[-2000:]))
    marks = [int(line.split()[1]) for line in done.stdout.splitlines()
             if line.startswith("mark ")]
    with open(capture + ".marks", "w") as f:
        for begin, end in zip(marks[0::2], marks[1::2]):
            f.write("%d %d\n" % (begin, end))
    return capture


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--folder", required=True, help="where govcapi.dll and its data are")
    parser.add_argument("--meter", required=True, help="the Linux tone_meter")
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    texts = subprocess.run([args.meter, "--texts"], capture_output=True, text=True,
                           check=True).stdout.split()
    runs = []
    for label, voice, name in (
            ("Before, Windows: espeak-ng's defaults (govcapi-defaults.dll)", "defaults",
             "govcapi-defaults.dll"),
            ("After, Windows: the library's tuning (govcapi.dll)", "tuned", "govcapi.dll")):
        env = dict(os.environ)
        capture = capture_texts(args, env, args.work, os.path.join(args.folder, name), texts)
        # The meter parts the syllables where its own reading through the same
        # engine and data (Linux's) says they were spoken.
        runs += [label, voice, capture, capture + ".marks"]
    subprocess.run([args.meter, "--analyze"] + runs, check=True)


if __name__ == "__main__":
    main()
