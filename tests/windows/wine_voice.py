#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Our govcapi.dll under Wine, heard through Wine's ALSA driver and ALSA's
file plug-in, in the prefix wine-run.sh made (WINEPREFIX) and with an ALSA
configuration of this run only.

    wine_voice.py CHECK --probe voice_probe.exe --library govcapi.dll --work DIR [--folder NAME]

The library is copied with its espeak-ng-data folder into C:\\NAME (a folder
of plain letters unless --folder says otherwise) and driven by voice_probe.exe.
Checks: heard, stop, cut, cut-fade, loudness, no-device, unload, exit,
damaged, recorded. Only the standard library is used.
"""

import argparse
import glob
import math
import os
import random
import shutil
import subprocess
import sys

RATE = 22050  # espeak-ng's rate, which Wine hands on to ALSA unchanged
FULL_SCALE = 32767
HEADROOM_PEAK = 27500  # 2 dB below espeak-ng's loudest, with room for rounding
WHISPER = 64
DEADLINE = 120  # seconds for one probe run; a hang ends the test

TEN_THREE = "十3".encode("cp950").hex()
WELCOME = "歡迎使用『Tessivar』提供的『Pindoro』教學".encode("cp950").hex()
# Minutes of speech: still speaking whenever the probe steps in.
LONG = WELCOME * 12


class Failure(Exception):
    pass


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def use_alsa(env, work, device):
    """Wine's ALSA driver in this prefix, with ALSA's default device as given
    (a configuration read after the system's, for the programs run with env)."""
    conf = os.path.join(work, "asound.conf")
    with open(conf, "w") as f:
        f.write(device)
    env["ALSA_CONFIG_PATH"] = "/usr/share/alsa/alsa.conf:" + conf
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\Drivers", "/v", "Audio",
                    "/d", "alsa", "/f"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=env, check=True)


def use_file_device(env, work, capture):
    """ALSA's default device writes raw samples to `capture` over the null
    device; a pipe, so that every opening of the device appends to one file."""
    use_alsa(env, work, 'pcm.!default {\n  type file\n  slave.pcm "sink"\n'
             '  file "|cat >> \'%s\'"\n  format "raw"\n}\n'
             'pcm.sink {\n  type null\n}\n' % capture)
    open(capture, "wb").close()


def read_samples(capture, from_byte=0):
    with open(capture, "rb") as f:
        f.seek(from_byte & ~1)
        data = f.read()
    return [int.from_bytes(data[i:i + 2], "little", signed=True)
            for i in range(0, len(data) - 1, 2)]


class Run:
    def __init__(self, args):
        self.args = args
        self.work = os.path.abspath(args.work)
        self.capture = os.path.join(self.work, "capture.raw")
        self.env = dict(os.environ)
        self.drive_c = os.path.join(os.environ["WINEPREFIX"], "drive_c")

    def file_device(self):
        use_file_device(self.env, self.work, self.capture)

    def no_device(self):
        use_alsa(self.env, self.work, 'pcm.!default {\n  type hw\n  card 63\n}\n'
                 'ctl.!default {\n  type hw\n  card 63\n}\n')
        open(self.capture, "wb").close()

    def install(self, name=None):
        """govcapi.dll and its data in C:\\<folder> (C:\\<name> if given); the
        library's Windows path."""
        name = name or self.args.folder
        folder = os.path.join(self.drive_c, *name.split("\\"))
        os.makedirs(folder, exist_ok=True)
        library = os.path.abspath(self.args.library)
        shutil.copyfile(library, os.path.join(folder, "govcapi.dll"))
        shutil.copytree(os.path.join(os.path.dirname(library), "espeak-ng-data"),
                        os.path.join(folder, "espeak-ng-data"), dirs_exist_ok=True)
        return "C:\\" + name + "\\govcapi.dll"

    def probe(self, library, *steps):
        """Runs the probe; its exit code and its lines, split in words."""
        argv = ["wine", os.path.abspath(self.args.probe), library, windows_path(self.capture)]
        try:
            done = subprocess.run(argv + list(steps), env=self.env, cwd=self.work,
                                  capture_output=True, text=True, timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure("the probe still runs after %d s: %s" % (DEADLINE, " ".join(steps)))
        self.log = [line for line in done.stderr.splitlines() if line.startswith("govcapi:")]
        lines = [line.split() for line in done.stdout.splitlines() if line.strip()]
        print("probe %s: exit %d, %s" % (" ".join(s[:24] for s in steps), done.returncode,
                                         " | ".join(" ".join(l) for l in lines)), flush=True)
        return done.returncode, lines

    def samples(self, from_byte=0):
        return read_samples(self.capture, from_byte)


def sounding(samples):
    """The first and last loud samples' indexes, or None."""
    loud = [i for i, s in enumerate(samples) if abs(s) > WHISPER]
    return (loud[0], loud[-1]) if loud else None


def rms(samples):
    return (sum(s * s for s in samples) / len(samples)) ** 0.5 if samples else 0.0


def expect(condition, message):
    if not condition:
        raise Failure(message)
    print("ok: " + message, flush=True)


# What each phrase may sound like: its Big5 text, and how long it may last.
PHRASES = [("十3", TEN_THREE, 0.3, 2.0), ("welcome", WELCOME, 2.0, 9.0)]


def check_heard(run):
    run.file_device()
    library = run.install()
    for name, text, shortest, longest in PHRASES:
        before = os.path.getsize(run.capture)
        code, lines = run.probe(library, "mark", "say:" + text, "sound", "still:1500")
        expect(code == 0, "%s: the probe heard it and ended (exit %d)" % (name, code))
        heard = run.samples(before)
        span = sounding(heard)
        expect(span is not None, "%s: sound reached ALSA" % name)
        seconds = (span[1] - span[0]) / RATE
        expect(shortest <= seconds <= longest,
               "%s: %.2f s of speech, between %.1f and %.1f s" % (name, seconds, shortest, longest))
        speech = heard[span[0]:span[1] + 1]
        level = rms(speech)
        expect(level > 600, "%s: speech at RMS %.0f, plainly audible" % (name, level))
        peak = max(abs(s) for s in speech)
        expect(peak < HEADROOM_PEAK,
               "%s: peak %d (%.1f %% of full scale): headroom kept, no sample at full scale"
               % (name, peak, 100.0 * peak / FULL_SCALE))
        onset = speech[:RATE // 1000]
        expect(max(abs(s) for s in onset) < 2000,
               "%s: its first millisecond fades in (loudest %d)" % (name, max(abs(s) for s in onset)))


def long_phrase_then(run, *then):
    run.file_device()
    library = run.install()
    return run.probe(library, "say:" + LONG, "sound", "sleep:400", "mark", *then)


def tail_ms(run, mark):
    """How much sound reached ALSA past the capture's size at `mark`."""
    span = sounding(run.samples(mark))
    return 0.0 if span is None else (span[1] + 1) * 1000.0 / RATE


def mark_of(lines):
    return int(next(l for l in lines if l[0] == "mark")[1])


def check_stop(run):
    # The floor first: a plain waveOut client reset mid-tone, in the same
    # prefix and device (kept open, Wine writes silence after it for as long
    # as the probe runs). What reaches the file after its reset is what the
    # path from waveOut to the file holds (Wine's buffers and the file
    # plug-in's period); a stop of ours may add at most 50 ms to it.
    run.file_device()
    code, lines = run.probe("none", "floor-open", "floor-play:20000", "sound", "sleep:400",
                            "mark", "floor-stop", "sleep:1500")
    expect(code == 0, "the floor played and was reset (exit %d)" % code)
    floor = tail_ms(run, mark_of(lines))
    library = run.install()
    start = os.path.getsize(run.capture)
    code, lines = run.probe(library, "mark", "say:" + LONG, "sound", "sleep:400", "mark", "stop",
                            "still:1500")
    expect(code == 0, "the probe ended (exit %d)" % code)
    ours = tail_ms(run, int([l for l in lines if l[0] == "mark"][1][1]))
    expect(ours - floor <= 50,
           "after the stop, %.1f ms of the phrase reached ALSA; %.1f ms after the floor's reset: "
           "%.1f ms more (at most 50)" % (ours, floor, ours - floor))
    captured = (os.path.getsize(run.capture) - start) / 2 / RATE
    expect(captured < 10, "the phrase was cut, not played out (%.1f s captured)" % captured)


def check_cut(run):
    code, lines = long_phrase_then(run, "say:" + TEN_THREE, "still:1500")
    expect(code == 0, "the probe ended (exit %d)" % code)
    span = sounding(run.samples(mark_of(lines)))
    expect(span is not None, "the new phrase was heard")
    seconds = (span[1] - span[0]) / RATE
    expect(seconds < 3.0, "after the new phrase, %.2f s of sound: the old one gave way" % seconds)


def check_no_device(run):
    run.no_device()
    library = run.install()
    steps = []
    for _ in range(20):
        steps += ["say:" + WELCOME, "sleep:20", "stop", "say:" + TEN_THREE]
    code, lines = run.probe(library, *steps, "sleep:3000", "say:" + TEN_THREE, "sleep:1000")
    expect(code == 0, "no sound device: every call returned and the probe ended (exit %d)" % code)
    calls = [float(l[1]) for l in lines if l[0] == "call"]
    expect(len(calls) == len(steps) * 3 // 4 + 1, "all %d calls made" % len(calls))
    print("calls without a device: median %.0f µs, longest %.0f µs"
          % (sorted(calls)[len(calls) // 2], max(calls)), flush=True)
    expect(os.path.getsize(run.capture) == 0, "silence")


def check_unload(run):
    code, lines = long_phrase_then(run, "unload", "sleep:1000", "stop")
    # The entries are gone after FreeLibrary unless the DLL pinned itself; the
    # probe calls stop through them all the same, which must not crash.
    expect(code == 0, "unloaded mid-phrase, then called: no hang, no crash (exit %d)" % code)
    expect(["unload", "1"] in lines, "FreeLibrary succeeded")


def check_exit(run):
    code, lines = long_phrase_then(run, "exit")
    expect(code == 0, "exited mid-phrase: no hang, no crash (exit %d)" % code)


def signature(seed, seconds=0.6):
    """Noise no phrase resembles, found again by its samples."""
    random.seed(seed)
    return [max(-30000, min(30000, int(random.gauss(0, 4000)))) for _ in range(int(seconds * RATE))]


def write_wav(path, samples):
    data = b"".join(s.to_bytes(2, "little", signed=True) for s in samples)
    with open(path, "wb") as f:
        f.write(b"RIFF" + (36 + len(data)).to_bytes(4, "little") + b"WAVEfmt "
                + (16).to_bytes(4, "little") + (1).to_bytes(2, "little") + (1).to_bytes(2, "little")
                + RATE.to_bytes(4, "little") + (2 * RATE).to_bytes(4, "little")
                + (2).to_bytes(2, "little") + (16).to_bytes(2, "little")
                + b"data" + len(data).to_bytes(4, "little") + data)


def found(heard, recording):
    """Whether a stretch from the middle of `recording` lies in `heard`, its
    samples scaled by one gain (the board's loudness) and rounded, nothing
    else changed."""
    middle = len(recording) // 2
    signs = lambda samples: bytes(1 if s > 0 else 0 for s in samples)  # noqa: E731
    at = signs(heard).find(signs(recording[middle:middle + 64]))
    if at < 0:
        return False
    ratios = [h / r for h, r in zip(heard[at:at + 2000], recording[middle:middle + 2000]) if abs(r) > 2000]
    if not ratios:
        return False
    gain = sorted(ratios)[len(ratios) // 2]
    return 0.1 < gain < 4 and all(abs(q - gain) < 0.01 * gain + 0.002 for q in ratios)


def check_recorded(run):
    """A recording in %APPDATA%\\Pindoro\\voice is played for its text; a
    damaged one is skipped and its text synthesised."""
    run.file_device()
    roaming = [d for d in glob.glob(os.path.join(run.drive_c, "users", "*", "AppData", "Roaming"))
               if os.sep + "Public" + os.sep not in d]
    expect(len(roaming) == 1, "the user's roaming folder: %s" % roaming)
    voice = os.path.join(roaming[0], "Pindoro", "voice")
    os.makedirs(voice)
    red = signature(21)
    write_wav(os.path.join(voice, "hong2-se4.wav"), red)
    write_wav(os.path.join(voice, "lv4-se4.wav"), red)
    with open(os.path.join(voice, "lv4-se4.wav"), "r+b") as f:
        f.truncate(3000)
    with open(os.path.join(voice, "index.txt"), "w", encoding="utf-8") as f:
        f.write("紅色 = hong2-se4.wav\n綠色 = lv4-se4.wav\n")
    library = run.install()
    before = os.path.getsize(run.capture)
    code, _ = run.probe(library, "mark", "say:" + "紅色".encode("cp950").hex(), "sound", "still:1500")
    expect(code == 0, "紅色: the probe heard it (exit %d)" % code)
    expect(found(run.samples(before), red), "紅色: its recording reached ALSA")
    before = os.path.getsize(run.capture)
    code, _ = run.probe(library, "mark", "say:" + "綠色".encode("cp950").hex(), "sound", "still:1500")
    expect(code == 0, "綠色: the probe heard it (exit %d)" % code)
    heard = run.samples(before)
    expect(not found(heard, red) and rms(heard) > 300,
           "綠色: its damaged recording skipped, the synthetic voice heard (RMS %.0f)" % rms(heard))


CUT_PHRASE = "回到原來的樣子".encode("cp950").hex()
LOUD_BEFORE_SILENCE = 1000  # a step from this loud straight to silence clicks
# Samples of 0 in a row: silence, not a waveform crossing 0.
SILENT_AFTER = RATE * 2 // 1000
# Where a loaded machine kept the next block back, Wine writes zeros and the
# phrase goes on from the sample it stopped at: its next samples are about as
# loud as its last. A phrase's own start fades in over 5 ms
# (FadeInMilliseconds), its first samples near 0.
GOES_ON_WITHIN = 3


def zero_runs(samples):
    """Each run of exact zeros, as the index of its first and of the sample
    after it."""
    at = 0
    while at < len(samples):
        if samples[at] != 0:
            at += 1
            continue
        end = at
        while end < len(samples) and samples[end] == 0:
            end += 1
        yield at, end
        at = end


def steps_to_silence(samples):
    """Where a loud sample steps straight to a silence the sound does not go
    on from: a cut or stop without a fade."""
    steps = []
    for at, end in zero_runs(samples):
        last = abs(samples[at - 1]) if at else 0
        goes_on = max(map(abs, samples[end:end + GOES_ON_WITHIN]), default=0) >= last // 2
        if last >= LOUD_BEFORE_SILENCE and end - at >= SILENT_AFTER and not goes_on:
            steps.append(at - 1)
    return steps


def tone(length, level):
    return [int(level * math.sin(2 * math.pi * 300 * i / RATE)) or 1 for i in range(length)]


def faded_in(samples):
    fade = RATE * 5 // 1000
    return [s * min(i, fade) // fade for i, s in enumerate(samples)]


LOUD_TONE = tone(2205, 27500)
AT_PEAK = 1048  # LOUD_TONE[AT_PEAK - 1] is one of its peaks
# Samples, and how many steps to silence they hold.
STEP_CASES = [
    ("a fade to silence", LOUD_TONE + faded_in(LOUD_TONE[::-1])[::-1] + [0] * 2205, 0),
    ("loud straight to silence", LOUD_TONE[:AT_PEAK] + [0] * 2205, 1),
    ("loud to silence, the next phrase fading in",
     LOUD_TONE[:AT_PEAK] + [0] * 220 + faded_in(LOUD_TONE), 1),
    ("Wine's zeros, the phrase going on",
     LOUD_TONE[:AT_PEAK] + [0] * 880 + LOUD_TONE[AT_PEAK:], 0),
    ("a waveform crossing 0", LOUD_TONE[:AT_PEAK] + [0] * 20 + LOUD_TONE[AT_PEAK:], 0),
]


def check_cut_fade(run):
    """Phrases cut by the next one, and stopped, mid-word: no sample steps
    from loud to silence at ALSA."""
    for name, samples, steps in STEP_CASES:
        expect(len(steps_to_silence(samples)) == steps,
               "the measure: %s, %d steps to silence" % (name, steps))
    run.file_device()
    library = run.install()
    for name, then in (("cut by the next phrase", []), ("stopped", ["stop", "sleep:200"])):
        before = os.path.getsize(run.capture)
        steps = []
        for pause in (180, 260, 340, 420, 500, 580, 660, 740, 820, 900):
            steps += ["say:" + CUT_PHRASE, "sleep:%d" % pause] + then
        code, lines = run.probe(library, *steps, "stop", "still:1500")
        expect(code == 0, "%s: the probe ended (exit %d)" % (name, code))
        heard = run.samples(before)
        expect(sounding(heard) is not None, "%s: heard" % name)
        clicks = steps_to_silence(heard)
        expect(not clicks, "%s: %d steps from a loud sample to silence%s" % (
            name, len(clicks), "" if not clicks else " (at %s)" % clicks[:5]))


# The board's loudness (govcapi/loudness.h): RMS over the sounding part, the
# 20 ms frames above -55 dBFS and of those the ones within 20 dB of their
# mean; peaks under the ceiling.
SPEECH_LOUDNESS_DBFS = -20.0
PEAK_CEILING = 32768 * 10 ** (-2.0 / 20)


def without_filled_silence(samples):
    """The samples without the runs of exact zeros that Wine writes where a
    loaded machine kept a block back: the level is the voice's, and espeak-ng's
    own sound is never digital silence for a run."""
    kept, since = [], 0
    for at, end in zero_runs(samples):
        kept += samples[since:at]
        if end - at < 8 and end < len(samples):  # a waveform crossing 0 stays
            kept += samples[at:end]
        since = end
    return kept + samples[since:]


def sounding_level_dbfs(samples):
    samples = without_filled_silence(samples)
    frame = RATE * 20 // 1000
    frames = [sum(s * s for s in samples[at:at + frame]) / frame
              for at in range(0, len(samples) - frame + 1, frame)]

    def dbfs(mean_square):
        return 10 * math.log10(mean_square / 32768 ** 2) if mean_square > 0 else -120.0

    def mean_above(gate):
        kept = [f for f in frames if dbfs(f) > gate]
        return sum(kept) / len(kept) if kept else 0.0

    gated = mean_above(-55.0)
    return dbfs(mean_above(dbfs(gated) - 20.0)) if gated > 0 else -120.0


def check_loudness(run):
    """espeak-ng's quietest and loudest board texts, 四 and 二 (7.8 dB apart
    as it makes them), each within 1 dB of the board's loudness at ALSA, the
    first time and again."""
    run.file_device()
    library = run.install()
    for name, text in (("四", "四".encode("cp950").hex()), ("二", "二".encode("cp950").hex())):
        for time in ("first", "again"):
            before = os.path.getsize(run.capture)
            code, _ = run.probe(library, "mark", "say:" + text, "sound", "still:1500")
            expect(code == 0, "%s, %s: the probe heard it (exit %d)" % (name, time, code))
            heard = run.samples(before)
            level = sounding_level_dbfs(heard)
            peak = max(abs(s) for s in heard)
            expect(abs(level - SPEECH_LOUDNESS_DBFS) <= 1.0,
                   "%s, %s: %.1f dBFS over its sound, within 1 dB of %.0f"
                   % (name, time, level, SPEECH_LOUDNESS_DBFS))
            expect(peak <= PEAK_CEILING + 1, "%s, %s: peak %d under the ceiling" % (name, time, peak))


def truncate(path, size):
    with open(path, "r+b") as f:
        f.truncate(size)


def scramble(path):
    size = os.path.getsize(path)
    seed = 12345
    data = bytearray()
    for _ in range(size):
        seed = (seed * 1664525 + 1013904223) & 0xFFFFFFFF
        data.append(seed >> 24)
    with open(path, "wb") as f:
        f.write(data)


def flip_middle_byte(path):
    with open(path, "r+b") as f:
        f.seek(os.path.getsize(path) // 2)
        byte = f.read(1)[0]
        f.seek(-1, os.SEEK_CUR)
        f.write(bytes([byte ^ 0x5A]))


# Each fault of the data: the file, what is done to it (None: the probe opens
# it sharing nothing, as another program may), and the words of the one line
# the library logs. The first row, whole data, shows that the run can hear.
FAULTS = [
    ("whole", None, "", None),
    ("phondata missing", "phondata", os.remove, "phondata is missing"),
    ("phonindex missing", "phonindex", os.remove, "phonindex is missing"),
    ("intonations missing", "intonations", os.remove, "intonations is missing"),
    ("phontab locked", "phontab", None, "phontab is missing or cannot be read"),
    ("phondata locked", "phondata", None, "phondata is missing or cannot be read"),
    ("phontab emptied", "phontab", lambda p: truncate(p, 0), "phontab has 0 bytes"),
    ("phontab scrambled", "phontab", scramble, "phontab is damaged"),
    ("cmn_dict cut in half", "cmn_dict", lambda p: truncate(p, os.path.getsize(p) // 2),
     "cmn_dict has"),
    ("phonindex changed", "phonindex", flip_middle_byte, "phonindex is damaged"),
]


def check_damaged(run):
    """The voice over damaged or locked data: the host goes on, silent, and
    the library logs one line."""
    run.file_device()
    for number, (name, file, damage, logged) in enumerate(FAULTS):
        folder = "voice%d" % number
        library = run.install(folder)
        data = os.path.join(run.drive_c, folder, "espeak-ng-data")
        steps = []
        if file and damage:
            damage(os.path.join(data, file))
        elif file:
            steps.append("lock:C:\\%s\\espeak-ng-data\\%s" % (folder, file))
        before = os.path.getsize(run.capture)
        code, lines = run.probe(library, *steps, "say:" + WELCOME, "sleep:2500",
                                "say:" + TEN_THREE, "sleep:1500", "stop")
        expect(code == 0, "%s: the probe ran to its end (exit %d)" % (name, code))
        if steps:
            expect(["lock", "1"] in lines, "%s: the file is held without sharing" % name)
        span = sounding(run.samples(before))
        if logged is None:
            expect(span is not None, "%s: heard" % name)
            expect(run.log == [], "%s: nothing logged (%s)" % (name, run.log))
            continue
        expect(span is None, "%s: silent" % name)
        expect(len(run.log) == 1 and logged in run.log[0],
               "%s: one line logged: %s" % (name, " | ".join(run.log)))


CHECKS = {"heard": check_heard, "stop": check_stop, "cut": check_cut, "cut-fade": check_cut_fade,
          "loudness": check_loudness, "no-device": check_no_device, "unload": check_unload,
          "exit": check_exit, "damaged": check_damaged, "recorded": check_recorded}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("--probe", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--folder", default="voice")
    args = parser.parse_args()
    if "WINEPREFIX" not in os.environ:
        sys.exit("run through wine-run.sh")
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    try:
        CHECKS[args.check](Run(args))
    except Failure as failure:
        print("FAIL: %s" % failure, flush=True)
        return 1
    print("PASS: %s in C:\\%s" % (args.check, args.folder), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
