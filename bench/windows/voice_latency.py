#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Run by bench/windows/run.sh inside wine-run.sh's prefix: the voice's and
the floor's time to the first audible sample, and the calls' own time."""

import argparse
import os
import platform
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                "tests", "windows"))
import wine_voice  # noqa: E402

TEN_THREE = "十3".encode("cp950").hex()


def probe(args, env, capture, library, steps):
    argv = ["wine", os.path.abspath(args.probe), library, wine_voice.windows_path(capture)]
    done = subprocess.run(argv + steps, env=env, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        sys.exit("probe failed (%d): %s" % (done.returncode, done.stdout[-2000:]))
    return [line.split() for line in done.stdout.splitlines() if line.strip()]


def figures(lines):
    """(call µs, sound ms) for each phrase, in order."""
    calls = [float(l[1]) for l in lines if l[0] == "call"]
    sounds = [float(l[1]) for l in lines if l[0] == "sound"]
    return list(zip(calls, sounds))


def row(name, values, unit):
    later = values[1:]
    return "| %s | %.2f | %.2f | %.2f | %.2f | %s |" % (
        name, values[0], statistics.median(later), min(later), max(later), unit)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--rounds", type=int, default=12)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    env = dict(os.environ)
    capture = os.path.join(args.work, "capture.raw")
    wine_voice.use_file_device(env, args.work, capture)
    library = "Z:" + os.path.abspath(args.library).replace("/", "\\")

    # The floor plays the library's own phrase as it reached ALSA, from its
    # first sample that is not zero: espeak-ng's opening silence, if it is
    # zeros, counts in the library's figure only.
    probe(args, env, capture, library, ["mark", "say:" + TEN_THREE, "sound", "sleep:1500"])
    phrase = wine_voice.read_samples(capture)
    nonzero = [i for i, s in enumerate(phrase) if s != 0]
    floor_raw = os.path.join(args.work, "floor.raw")
    with open(floor_raw, "wb") as f:
        f.write(b"".join(s.to_bytes(2, "little", signed=True)
                         for s in phrase[nonzero[0]:nonzero[-1] + 1]))

    # Each phrase once the one before has played out; the device stays open
    # in between (the library keeps it open 3 s after a phrase).
    floor_steps, voice_steps = ["floor-open"], []
    for _ in range(args.rounds):
        floor_steps += ["mark", "floor-file:" + wine_voice.windows_path(floor_raw), "sound",
                        "sleep:1200"]
        voice_steps += ["mark", "say:" + TEN_THREE, "sound", "sleep:1200"]
    floor = figures(probe(args, env, capture, "none", floor_steps))
    voice = figures(probe(args, env, capture, library, voice_steps))

    print("Wine %s, %s, %d cores, %d phrases each (the first one apart)" % (
        subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip(),
        platform.processor() or platform.machine(), os.cpu_count(), args.rounds))
    print()
    print("The first phrase of each probe process is apart: the library's includes its 200 ms "
          "hold-back and the engine's start.")
    print()
    print("| figure | first | later, median | later, min | later, max | unit |")
    print("|---|---|---|---|---|---|")
    print(row("call to first audible sample at ALSA: govcapi.dll", [s for _, s in voice], "ms"))
    print(row("call to first audible sample at ALSA: floor (waveOut, device open)",
              [s for _, s in floor], "ms"))
    print(row("GOIME_speechText on the caller's thread", [c for c, _ in voice], "µs"))
    print(row("floor's waveOutWrite on the caller's thread", [c for c, _ in floor], "µs"))


if __name__ == "__main__":
    main()
