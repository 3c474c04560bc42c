// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace govcapi
{

// The loudness every phrase the board speaks is brought to, as RMS over the
// sounding part of the phrase (SoundingLevelDbfs), in dB below full scale.
// Anything else the board plays (a recording, say) is brought to the same.
inline constexpr double SpeechLoudnessDbfs = -20.0;

// The loudest a sample may be after the gain, in dB below full scale: room
// for a sound server's resampling, which overshoots peaks a little.
inline constexpr double PeakCeilingDbfs = -2.0;

// RMS over the sounding part of 16-bit mono samples, in dBFS: the 20 ms
// frames above -55 dBFS, and of those the ones within 20 dB of their mean
// (two gates, as in ITU-R BS.1770, so that pauses and breath between words
// do not count). Very low (-120) for silence.
double SoundingLevelDbfs(const std::int16_t* samples, std::size_t count, int sampleRate);

// The gain (a factor) that brings samples measured at `levelDbfs` with a
// peak of `peak` to SpeechLoudnessDbfs, lowered where the peak would pass
// the ceiling.
double LoudnessGain(double levelDbfs, int peak);

// The gain of each text, learned the first time it is spoken: later
// phrases of the same text stream from the engine at once, with the gain.
class KeptGains
{
public:
    std::optional<double> Find(const std::string& text) const;
    void Keep(const std::string& text, double gain);

private:
    std::map<std::string, double> gains_;
};

// Texts are kept up to this many (the board speaks some forty); past it the
// memory starts again.
inline constexpr std::size_t KeptGainsAtMost = 512;

} // namespace govcapi
