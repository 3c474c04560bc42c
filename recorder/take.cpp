// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/take.h"

#include "govcapi/loudness.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int FrameMs = 10;
// Below the take's loudest frame by this much, a frame counts as silence.
constexpr double SilenceBelowPeakDb = 35.0;
// Never above this: room noise is no speech.
constexpr double SoundFloorDbfs = -50.0;
// A take whose loudest frame stays below this is too quiet to use: raised to
// the target, its noise would be raised as much.
constexpr double QuietestUsableDbfs = -40.0;
// Kept of the silence on each side, so that a soft start or end is not cut.
constexpr int MarginMs = 40;
// Samples this close to full scale, several in a row, mean the input clipped.
constexpr int ClipLevel = 32700;
constexpr int ClipRun = 3;

bool Clipped(const std::vector<std::int16_t>& raw)
{
    int run = 0;
    for (std::int16_t s : raw) {
        run = std::abs(int(s)) >= ClipLevel ? run + 1 : 0;
        if (run >= ClipRun)
            return true;
    }
    return false;
}

} // namespace

double LevelDbfs(const std::int16_t* samples, std::size_t count)
{
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    const double rms = count ? std::sqrt(sum / double(count)) / 32768.0 : 0.0;
    return rms > 1e-6 ? 20 * std::log10(rms) : -120.0;
}

Take ProcessTake(const std::vector<std::int16_t>& raw, int sampleRate)
{
    Take take;
    const std::size_t frame = std::size_t(sampleRate) * FrameMs / 1000;
    std::vector<double> levels;
    for (std::size_t at = 0; at + frame <= raw.size(); at += frame)
        levels.push_back(LevelDbfs(raw.data() + at, frame));
    if (levels.empty())
        return take;
    const double loudest = *std::max_element(levels.begin(), levels.end());
    if (loudest < SoundFloorDbfs)
        return take;
    if (Clipped(raw)) {
        take.verdict = Take::Verdict::Clipped;
        return take;
    }
    if (loudest < QuietestUsableDbfs) {
        take.verdict = Take::Verdict::TooQuiet;
        return take;
    }
    const double threshold = std::max(loudest - SilenceBelowPeakDb, SoundFloorDbfs);
    std::size_t first = levels.size(), last = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] < threshold)
            continue;
        first = std::min(first, i);
        last = i;
    }
    const std::size_t margin = std::size_t(MarginMs / FrameMs);
    const std::size_t from = (first > margin ? first - margin : 0) * frame;
    const std::size_t to = std::min(raw.size(), (last + 1 + margin) * frame);
    // The loudness the board brings every phrase to, measured as it measures.
    int peak = 1;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(int(raw[i])));
    const double gain = govcapi::LoudnessGain(
        govcapi::SoundingLevelDbfs(raw.data() + from, to - from, sampleRate), peak);
    take.samples.reserve(to - from);
    for (std::size_t i = from; i < to; ++i)
        take.samples.push_back(std::int16_t(std::lround(raw[i] * gain)));
    take.verdict = Take::Verdict::Good;
    return take;
}
