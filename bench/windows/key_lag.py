#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Run by bench/windows/key-lag.sh inside wine-run.sh's prefix, on its Xvfb:
a burst of digit keys sent through xdotool at a given rate, to the board
(pindoro.exe with the recording voice) and to its floor, a bare Qt window
(bare_window.exe), in turn, with a low-level hook installed before either
(key_watch.exe) timing when the keys reach the input queue. For each burst:
how long the sending took, and how long after the first key the hook and
the program had seen the last one. The last key is 0, the burst's only one:
the board speaks its ten once it has acted on it, whatever its phrase gate
left unsaid before."""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                                "tests", "windows"))
import wine_board  # noqa: E402
from wine_board import Board, KeyWatch, Prefix, wait_for, windows_path, x  # noqa: E402

DIGITS = [str(n % 9 + 1) for n in range(9)]
TEN = "text " + "十".encode("cp950").hex()
BARE, PAINTING = "bare Qt window", "bare Qt window painting at each key"
PROGRAMS = (BARE, PAINTING, "board")


def count_lines(path):
    try:
        with open(path) as f:
            return sum(1 for _ in f)
    except FileNotFoundError:
        return 0


def burst(keys, rate, reached):
    """Sends the keys; the seconds the sending took and, per program, the
    seconds after the start when it had the last key (None past a minute)."""
    delay = max(1, round(1000 / rate))
    argv = ["xdotool", "key", "--delay", str(delay)] + keys
    start = time.monotonic()
    sender = subprocess.Popen(argv)
    done = {name: None for name in reached}
    sent = None
    while time.monotonic() - start < 60 and (sent is None or None in done.values()):
        now = time.monotonic() - start
        if sent is None and sender.poll() is not None:
            sent = now
        for name, has_last in reached.items():
            if done[name] is None and has_last():
                done[name] = now
        time.sleep(0.002)
    sender.wait()
    return sent, done


def board_reached(prefix):
    start = len(prefix.calls())
    return lambda: TEN in prefix.calls()[start:]


def watch_reached(watch, keys):
    start = watch.mark()
    digit = {"down %02X" % (0x30 + n) for n in range(10)}
    return lambda: sum(1 for line in watch.lines()[start:] if line in digit) >= len(keys)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--bare", required=True)
    parser.add_argument("--voice", required=True)
    parser.add_argument("--watch", required=True)
    parser.add_argument("--show", required=True)
    parser.add_argument("--keys", type=int, default=1000)
    # xdotool's delay between keys is whole milliseconds, and it adds its own
    # time: asked for 500 a second it sends about 330.
    parser.add_argument("--rates", default="50,110,500")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    prefix = Prefix(args.work)
    prefix.place_voice(args.voice)
    keys = [DIGITS[n % 9] for n in range(args.keys - 1)] + ["0"]

    watch = KeyWatch(prefix, os.path.abspath(args.watch))
    subprocess.run(["wine", os.path.abspath(args.show), "hide", "key watch"], env=prefix.env,
                   check=True, capture_output=True)
    results = []
    for rate in (int(r) for r in args.rates.split(",")):
        for round_ in range(args.rounds):
            for name in PROGRAMS:
                if name == "board":
                    if os.path.exists(prefix.voice_log):
                        os.remove(prefix.voice_log)
                    program = Board(prefix, os.path.abspath(args.program))
                    program.started()
                    reached = {"hook": watch_reached(watch, keys), name: board_reached(prefix)}
                else:
                    log = os.path.join(args.work, "bare-keys.txt")
                    open(log, "w").close()
                    env = dict(prefix.env, PINDORO_KEY_LOG=windows_path(log),
                               PINDORO_BARE_PAINT="1" if name == PAINTING else "0")
                    program = subprocess.Popen(["wine", os.path.abspath(args.bare)], env=env,
                                               cwd=args.work, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
                    wait_for("the bare window", lambda: subprocess.run(
                        ["xdotool", "search", "--onlyvisible", "--name", "^Bare$"],
                        capture_output=True).returncode == 0)
                    time.sleep(1)
                    reached = {"hook": watch_reached(watch, keys),
                               name: lambda log=log: count_lines(log) >= len(keys)}
                x("xdotool", "mousemove", "640", "900")
                sent, done = burst(keys, rate, reached)
                results.append((rate, name, sent, done["hook"], done[name]))
                print("%d/s %s: sent in %.2f s, hook %s, program %s" % (
                    rate, name, sent, done["hook"], done[name]), file=sys.stderr, flush=True)
                if name == "board":
                    program.quit(calls=False)
                else:
                    program.kill()
                    subprocess.run(["wine", "taskkill", "/f", "/im", "bare_window.exe"],
                                   env=prefix.env, capture_output=True)
                    program.wait()
    watch.process.kill()

    print("| xdotool delay (ms) | keys a second sent | program | hook saw the last (s) | "
          "program acted on the last (s), median | min | max |")
    print("|---|---|---|---|---|---|---|")
    for rate in sorted({r[0] for r in results}):
        for name in PROGRAMS:
            rows = [r for r in results if r[0] == rate and r[1] == name]
            acted = [r[4] for r in rows if r[4] is not None]
            print("| %d | %.0f | %s | %.2f | %s | %s | %s |" % (
                max(1, round(1000 / rate)), args.keys / statistics.median(r[2] for r in rows), name,
                statistics.median(r[3] for r in rows if r[3] is not None),
                "%.2f" % statistics.median(acted) if acted else "-",
                "%.2f" % min(acted) if acted else "-", "%.2f" % max(acted) if acted else "-"))


if __name__ == "__main__":
    wine_board.DEADLINE = 60.0
    main()
