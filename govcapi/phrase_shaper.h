// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace govcapi
{

// What a phrase's samples go through on their way to the device: a gain
// that brings the phrase to the board's loudness (loudness.h), and a fade-in
// over the first milliseconds of its sound, since espeak-ng's opening
// silence ends with a step to some -45 dB, heard as a click. Recorded
// samples can take the same way.
class PhraseShaper
{
public:
    explicit PhraseShaper(int sampleRate, double gain = HeadroomGain());

    // The next chunk of the phrase, shaped; valid until the next call.
    const std::vector<std::int16_t>& Shape(const std::int16_t* samples, std::size_t count);

    // The gain that keeps espeak-ng's own level, its peaks lowered by the
    // headroom.
    static double HeadroomGain();

private:
    std::int32_t gain_;
    std::size_t fadeLength_;
    // Samples since the first one that was not silent.
    std::size_t sounding_ = 0;
    std::vector<std::int16_t> shaped_;
};

// The headroom kept below the engine's own level where no loudness is set.
inline constexpr double HeadroomDb = 2.0;
// How long a phrase's sound takes to fade in.
inline constexpr int FadeInMilliseconds = 5;

} // namespace govcapi
