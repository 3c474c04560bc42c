#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a file of raw samples (16-bit, mono, 22050 Hz) to the default sink
of the PulseAudio server PULSE_SERVER names, through libpulse-simple, and
waits until it is heard: the parent of pulse-source.sh.
    pulse_play.py SAMPLES.raw
"""

import ctypes
import sys


class SampleSpec(ctypes.Structure):
    _fields_ = [("format", ctypes.c_int), ("rate", ctypes.c_uint32),
                ("channels", ctypes.c_uint8)]


PA_SAMPLE_S16LE = 3
PA_STREAM_PLAYBACK = 1


def main():
    pulse = ctypes.CDLL("libpulse-simple.so.0")
    pulse.pa_simple_new.restype = ctypes.c_void_p
    pulse.pa_simple_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t,
                                      ctypes.POINTER(ctypes.c_int)]
    pulse.pa_simple_drain.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)]
    pulse.pa_simple_free.argtypes = [ctypes.c_void_p]
    sample_format = SampleSpec(PA_SAMPLE_S16LE, 22050, 1)
    error = ctypes.c_int()
    stream = pulse.pa_simple_new(None, b"parent", PA_STREAM_PLAYBACK, None, b"parent",
                                 ctypes.byref(sample_format), None, None, ctypes.byref(error))
    if not stream:
        sys.exit("pulse_play.py: no server (error %d)" % error.value)
    with open(sys.argv[1], "rb") as f:
        samples = f.read()
    try:
        if (pulse.pa_simple_write(stream, samples, len(samples), ctypes.byref(error)) < 0 or
                pulse.pa_simple_drain(stream, ctypes.byref(error)) < 0):
            sys.exit("pulse_play.py: playing failed (error %d)" % error.value)
    finally:
        pulse.pa_simple_free(stream)


if __name__ == "__main__":
    main()
