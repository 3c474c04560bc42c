#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later

"""The family's voice from end to end.

A parent records texts in pindoro-recorder (its window driven by a Qt Test
program, capturing from ALSA's file plug-in); the real board with the real
speech library then runs on a real X server, keys are pressed, and each
recording is found again in what reached ALSA's sink by cross-correlation.
A text without a recording is heard in the synthetic voice. A recording
replaced while the board runs is heard from the board's next start.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_e2e import Session  # noqa: E402
from e2e_harness import DEADLINE, Failure, run_scenario  # noqa: E402

FOUND = 0.9      # a recording played whole correlates near 1
NOT_FOUND = 0.5  # speech or another recording, well below
AUDIBLE_RMS = 300


def file_size(path):
    return os.path.getsize(path) if os.path.exists(path) else 0


def wait_still(path, since, still=0.8):
    """Waits until `path` has grown past `since` and then kept its size."""
    end = time.monotonic() + DEADLINE
    size, changed = file_size(path), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)
        now = file_size(path)
        if now != size:
            size, changed = now, time.monotonic()
        elif size > since and time.monotonic() - changed >= still:
            return size
    raise Failure("nothing more reached the sink within %d s" % DEADLINE)


class FamilyVoice:
    def __init__(self, args):
        self.args = args
        # Beside the harness's own work folder, which it empties at each start.
        self.work = os.path.abspath(args.work) + "-voice"
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.data = os.path.join(self.work, "data")
        self.voice = os.path.join(self.data, "pindoro", "voice")
        self.sink = os.path.join(self.work, "sink.raw")
        config = os.path.join(self.work, "asound.conf")
        with open(config, "w") as f:
            f.write('pcm.!default {\n  type file\n  slave.pcm "sink"\n'
                    '  file "|cat >> \'%s\'"\n  format "raw"\n}\npcm.sink { type null }\n' % self.sink)
        args.extra_env = {"XDG_DATA_HOME": self.data, "ALSA_CONFIG_PATH": config,
                          "PULSE_SERVER": "unix:/nonexistent"}

    def record(self, *pairs):
        env = dict(os.environ, XDG_DATA_HOME=self.data, QT_QPA_PLATFORM="offscreen")
        done = subprocess.run([self.args.record, self.work] + list(pairs), env=env,
                              capture_output=True, text=True, timeout=120)
        print(done.stdout, end="", flush=True)
        if done.returncode != 0:
            raise Failure("recording %s: exit code %d\n%s%s" % (pairs, done.returncode,
                                                                done.stdout, done.stderr))

    def keep(self, name, as_name):
        kept = os.path.join(self.work, as_name)
        shutil.copy2(os.path.join(self.voice, name), kept)
        return kept

    def heard(self, s, key, recording):
        """Presses `key` and measures what reached the sink against `recording`."""
        before = wait_still(self.sink, 0)
        s.key(key)
        wait_still(self.sink, before)
        out = subprocess.run([self.args.judge, self.sink, str(before), recording],
                             capture_output=True, text=True, check=True).stdout.split()
        correlation, rms = float(out[0]), float(out[1])
        print("key %s: correlation %.3f with %s, RMS %.0f" % (key, correlation,
                                                             os.path.basename(recording), rms),
              flush=True)
        return correlation, rms

    def expect(self, s, key, recording, found):
        correlation, rms = self.heard(s, key, recording)
        if rms < AUDIBLE_RMS:
            raise Failure("key %s: nothing audible reached the sink (RMS %.0f)" % (key, rms))
        if found and correlation < FOUND:
            raise Failure("key %s: %s not found at the sink (%.3f)" % (key, recording, correlation))
        if not found and correlation > NOT_FOUND:
            raise Failure("key %s: %s heard where it should not be (%.3f)" % (key, recording,
                                                                            correlation))

    def run(self):
        self.record("紅色=21", "3=22")
        red = self.keep("hong2-se4.wav", "red-first.wav")
        three = self.keep("san1.wav", "three.wav")
        with Session(self.args) as s:
            s.started()
            self.expect(s, "r", red, True)
            self.expect(s, "3", three, True)
            # 綠色 has no recording: the synthetic voice reads it.
            self.expect(s, "g", red, False)
            self.expect(s, "g", three, False)
            # Re-recorded while the board runs: the board keeps the recording
            # it read at its start.
            self.record("紅色=23")
            red_again = self.keep("hong2-se4.wav", "red-again.wav")
            self.expect(s, "r", red, True)
            s.quit()
        print("ok: the board read its recordings once, at its start", flush=True)
        with Session(self.args) as s:
            s.started()
            self.expect(s, "r", red_again, True)
            self.expect(s, "r", red, False)
            s.quit()
        print("ok: the replaced recording is heard from the next start", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the built board")
    parser.add_argument("--voice", required=True, help="the built govcapi.so")
    parser.add_argument("--record", required=True, help="record_family, the parent")
    parser.add_argument("--judge", required=True, help="sink_correlation")
    parser.add_argument("--work", required=True)
    parser.add_argument("--wm", choices=["openbox", "none"], default="none")
    parser.add_argument("--size", default="1280x800")
    args = parser.parse_args()
    args.voice_log = False
    args.scale = 1
    args.scenario = "family-voice"
    run = FamilyVoice(args)
    return run_scenario(args, run.run)


if __name__ == "__main__":
    sys.exit(main())
