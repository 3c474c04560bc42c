// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace govcapi
{

struct WavSamples {
    std::vector<std::int16_t> samples;
    // Empty when the samples are usable; otherwise why the file is refused.
    std::string problem;
};

// Reads a whole WAV file's bytes: PCM, mono, 16-bit at RecordingSampleRate,
// with at least one sample and at most MaxRecordingSamples. Chunks it does
// not know are skipped; every length is checked against the bytes there are.
WavSamples ParseWav(std::string_view bytes);

} // namespace govcapi
