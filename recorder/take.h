// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

// What a take from the microphone becomes before it is kept: its silence
// before and after trimmed, its loudness brought to the synthetic voice's.
struct Take {
    enum class Verdict { Good, Silent, TooQuiet, Clipped };
    Verdict verdict = Verdict::Silent;
    std::vector<std::int16_t> samples; // empty unless Good
};

Take ProcessTake(const std::vector<std::int16_t>& raw, int sampleRate);

// RMS of a stretch of samples in dB below full scale; -120 for silence.
double LevelDbfs(const std::int16_t* samples, std::size_t count);
