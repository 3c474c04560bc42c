// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "govcapi/loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace govcapi
{
namespace
{

// Measures how loud the sounding part of a phrase is and turns that level into a gain factor,
// which KeptGains can hold per text. Frames stay as mean squares while they are averaged, and Dbfs
// converts to dB only for comparing and returning. Input with nothing above the gate yields
// exactly Silence, the value LoudnessGain tests for to leave such input unchanged.
constexpr int FrameMilliseconds = 20;
constexpr double AbsoluteGateDbfs = -55.0;
constexpr double RelativeGateDb = -20.0;
constexpr double Silence = -120.0;
constexpr double FullScale = 32768.0;
constexpr double ResynthesisMarginDb = 0.3;

double Dbfs(double meanSquare)
{
    return meanSquare > 0 ? 10 * std::log10(meanSquare / (FullScale * FullScale)) : Silence;
}

// Averages the mean squares rather than the dB values, so loud frames weigh by their energy. With
// no frame above the gate the result is 0, which Dbfs maps to Silence.
double MeanOf(const std::vector<double>& frames, double gateDbfs)
{
    double sum = 0;
    std::size_t n = 0;
    for (const double f : frames) {
        if (Dbfs(f) > gateDbfs) {
            sum += f;
            ++n;
        }
    }
    return n ? sum / double(n) : 0;
}

} // namespace

double SoundingLevelDbfs(const std::int16_t* samples, std::size_t count, int sampleRate)
{
    // At 22050 Hz a frame is 441 samples. The minimum of 1 keeps the loop below advancing at very
    // low rates; a last partial frame is not measured.
    const std::size_t frame =
        std::max<std::size_t>(1, std::size_t(sampleRate) * FrameMilliseconds / 1000);
    std::vector<double> frames;
    for (std::size_t at = 0; at + frame <= count; at += frame) {
        double sum = 0;
        for (std::size_t i = at; i < at + frame; ++i)
            sum += double(samples[i]) * samples[i];
        frames.push_back(sum / double(frame));
    }
    const double gated = MeanOf(frames, AbsoluteGateDbfs);
    if (gated <= 0)
        return Silence;
    // The second gate follows the phrase: a first mean of -25 dBFS drops frames at or below -45.
    return Dbfs(MeanOf(frames, Dbfs(gated) + RelativeGateDb));
}

double LoudnessGain(double levelDbfs, int peak)
{
    if (levelDbfs <= Silence)
        return 1.0;
    const double gain = std::pow(10.0, (SpeechLoudnessDbfs - levelDbfs) / 20);
    // The same text synthesized again peaks up to a tenth of a dB higher
    // than when it was measured: the gain leaves room for that.
    const double ceiling = std::pow(10.0, (PeakCeilingDbfs - ResynthesisMarginDb) / 20) * FullScale;
    // A level of -30 asks for a gain of about 3.16, but with a peak of 20000 the ceiling of about
    // 25145 allows only 1.26.
    return peak > 0 ? std::min(gain, ceiling / peak) : gain;
}

std::optional<double> KeptGains::Find(const std::string& text) const
{
    const auto found = gains_.find(text);
    if (found == gains_.end())
        return std::nullopt;
    return found->second;
}

void KeptGains::Keep(const std::string& text, double gain)
{
    // Emptying the whole map bounds it without tracking ages; a dropped text has no gain until it
    // is kept again.
    if (gains_.size() >= KeptGainsAtMost)
        gains_.clear();
    gains_[text] = gain;
}

} // namespace govcapi
