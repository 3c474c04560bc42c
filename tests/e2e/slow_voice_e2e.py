#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real board with a voice whose every call is slow (the recording voice
with PINDORO_TEST_VOICE_CALL_MS): a storm of keys must leave no backlog of
phrases behind it, and a voice slow enough for the keyboard's watchdog to let
go must not keep the board from holding the keyboard again.
"""

import argparse
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_e2e import Session  # noqa: E402
from board_screen import (CHANGE_WORD, KIND_WORD, PALETTE, RESET_WORD,  # noqa: E402
                          number_word)
from e2e_harness import DEADLINE, Failure, run_session, say, wait_for  # noqa: E402
from home_e2e import OtherWindowFirst, active_window, expect_keyboard  # noqa: E402

STORM_SEED = 20261226
STORM_BATCH = 500  # keys per xdotool run

# Keys the board acts on, and keys it ignores (which cut no phrase).
DIGITS = [str(d) for d in range(10)]
LETTERS = [letter for _, _, letter in PALETTE]
SILENT = ["x", "q", "Return", "Escape", "Left", "F3", "F8", "comma", "minus", "KP_5"]
# F6 is kept for the storm's last key, whose words are then said nowhere else.
STORM_KEYS = DIGITS + LETTERS + ["space", "c", "F2", "i", "F1", "F5", "F7"] + SILENT
LAST_KEY = "F6"



class Board:
    """What the board's own counters are after each key, as the scene's."""

    def __init__(self, scene):
        self.scene = scene
        self.space_turn = 0
        self.reset_turn = 0

    def press(self, key):
        """Brings the scene up to date with `key`; the words it speaks, or None."""
        sc = self.scene
        if key in DIGITS:
            n = int(key) or 10
            sc.show(n)
            return number_word(n)
        for name, colour, letter in PALETTE:
            if key == letter:
                sc.paint(colour)
                return name
        if key == "space":
            name, colour, _ = PALETTE[self.space_turn % len(PALETTE)]
            self.space_turn += 1
            sc.paint(colour)
            return name
        if key in ("c", "F2"):
            sc.advance()
            return CHANGE_WORD
        if key in ("i", "F1"):
            self.reset_turn += 1
            sc.arrange(self.reset_turn)
            return RESET_WORD
        kind = {"F5": "circle", "F6": "round", "F7": "square"}.get(key)
        if kind:
            sc.kind = kind
            return KIND_WORD[kind]
        return None


def scenario_storm(s):
    """A storm of key presses and releases (seeded), as fast as xdotool
    sends them: afterwards the board shows the last key's effect of every
    one of them, has said the last key's words last, and answers the next
    key and Alt+F4 as promptly as ever."""
    count = s.args.events // 2  # a press and a release each
    keys = random.Random(STORM_SEED).choices(STORM_KEYS, k=count)
    keys[-1] = LAST_KEY
    model = Board(s.scene)
    last = None
    for key in keys:
        last = model.press(key) or last
    print("step: a storm of %d key events" % (2 * count), flush=True)
    started = time.monotonic()
    for at in range(0, count, STORM_BATCH):
        s.check_alive()
        s.xdotool("key", "--delay", "0", *keys[at:at + STORM_BATCH])
    ended = time.monotonic()
    print("  sent in %.1f s" % (ended - started), flush=True)

    # Answering means having drawn the last key's effect and said its words last.
    expected = say(last)
    wait_for("the last key's words to be said last",
             lambda: s.check_alive() or s.log_lines()[-2:] == expected, deadline=3 * DEADLINE)
    s.wait_screen("the last key's effect on the shapes")
    time.sleep(2 * s.args.call_ms / 1000)
    lines = s.log_lines()
    if lines[-2:] != expected:
        raise Failure("after the last key's words more was said: %s" % lines[-4:])
    print("  answered %.1f s after the storm; %d phrases said of %d keys"
          % (time.monotonic() - ended, lines[s.log_pos:].count("stop"), count), flush=True)
    s.log_pos = len(lines)
    s.scene.show(3)
    s.step("key 3 after the storm", lambda: s.key("3"), say(number_word(3)))


class SlowAfterStart(OtherWindowFirst):
    """An xmessage open; the voice turns slow once the board has started."""

    def start_board(self):
        self.slow_file = os.path.join(self.work, "voice-call-ms")
        self.args.extra_env = dict(self.args.extra_env,
                                   PINDORO_TEST_VOICE_CALL_MS="@" + self.slow_file)
        super().start_board()

    def voice_takes(self, ms):
        with open(self.slow_file, "w") as f:
            f.write("%d\n" % ms)


def scenario_watchdog(s):
    """With a voice taking 3 s a call, the watchdog lets go of the keyboard
    mid-phrase; the board holds it again once it answers while in front,
    and after Alt+Tab has taken another window to the front, once it is
    clicked back to the front."""
    sc = s.scene
    expect_keyboard(s, "the board in front", True)
    s.voice_takes(3000)

    sc.show(5)
    print("step: key 5, said by a voice that takes 3 s a call", flush=True)
    s.key("5")
    expect_keyboard(s, "the board speaking, not answering", False)
    s.wait_log("key 5", say(number_word(5)))
    expect_keyboard(s, "the board answering again, in front", True)
    s.wait_screen("key 5")

    # 5 and 6 wait behind 4's phrase, 6 queued after 5: 6 cuts 5 unheard.
    sc.show(6)
    print("step: keys 4, 5 and 6, then Alt+Tab while the board does not answer", flush=True)
    s.key("4")
    expect_keyboard(s, "the board speaking, not answering", False)
    s.key("5", "6", "alt+Tab")
    wait_for("Alt+Tab to take the other window to the front", lambda: active_window(s) == s.other)
    expected = say(number_word(4)) + say(number_word(6))
    wait_for("4 and 6 to be said", lambda: len(s.log_lines()) >= s.log_pos + len(expected),
             deadline=3 * DEADLINE)
    s.wait_log("keys 4, 5 and 6", expected)
    expect_keyboard(s, "the board answering, the other window in front", False)
    s.voice_takes(0)
    s.click(*sc.bare_point())
    wait_for("the board active again after a click on it", lambda: active_window(s) == s.window)
    expect_keyboard(s, "the board clicked back to the front", True)
    s.wait_screen("key 6, the board in front again")
    sc.show(2)
    s.step("key 2", lambda: s.key("2"), say(number_word(2)))


SCENARIOS = {"storm": (Session, scenario_storm), "watchdog": (SlowAfterStart, scenario_watchdog)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scenario", choices=sorted(SCENARIOS), required=True)
    parser.add_argument("--program", required=True, help="the built board")
    parser.add_argument("--voice", required=True, help="the recording voice library")
    parser.add_argument("--wm", choices=["openbox", "none"], default="openbox")
    parser.add_argument("--size", default="1280x1024")
    parser.add_argument("--work", required=True, help="folder for logs and kept screenshots")
    parser.add_argument("--call-ms", type=int, default=400,
                        help="how long each call of the voice takes in the storm")
    parser.add_argument("--events", type=int, default=100000, help="the storm's key events")
    args = parser.parse_args()
    args.voice_log = True
    args.env = []
    args.extra_env = {}
    if args.scenario == "storm":
        args.extra_env["PINDORO_TEST_VOICE_CALL_MS"] = str(args.call_ms)

    return run_session(args, *SCENARIOS[args.scenario])


if __name__ == "__main__":
    sys.exit(main())
