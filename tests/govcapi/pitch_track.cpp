// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pitch_track.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace testing
{
namespace
{

// Past the first dip under the threshold, a dip this much deeper within
// this share of its lag is the period: a bright vowel's formant can make a
// shallow dip a semitone or so short of it.
constexpr double DeeperDipFactor = 0.5;
constexpr double DeeperDipWithin = 0.2;

// The lag of the first dip of `cmnd` under the threshold (or its lowest
// point), refined between samples by a parabola through its neighbours.
double BestLag(const std::vector<double>& cmnd, int minLag, int maxLag, double threshold)
{
    int best = -1;
    // Takes the first dip, not the deepest: a periodic signal also matches itself at twice its
    // period, and that lag would halve the pitch. The inner loop walks down to the bottom of the
    // dip.
    for (int tau = minLag; tau <= maxLag; ++tau) {
        if (cmnd[tau] < threshold) {
            while (tau + 1 <= maxLag && cmnd[tau + 1] < cmnd[tau])
                ++tau;
            best = tau;
            break;
        }
    }
    if (best >= 0) {
        // The limit is fixed from the first dip and does not move with best: from lag 100 the
        // search covers 101 to 119. Staying below maxLag keeps cmnd[tau + 1] in the searched
        // range.
        const int within = std::min(maxLag, best + int(best * DeeperDipWithin));
        for (int tau = best + 1; tau < within; ++tau) {
            if (cmnd[tau] < DeeperDipFactor * cmnd[best] && cmnd[tau] <= cmnd[tau - 1] &&
                cmnd[tau] <= cmnd[tau + 1])
                best = tau;
        }
    }
    if (best < 0)
        best =
            int(std::min_element(cmnd.begin() + minLag, cmnd.begin() + maxLag + 1) - cmnd.begin());
    if (best <= minLag || best >= maxLag)
        return best;
    // With 0.3, 0.1 and 0.2 the bend is 0.3 and the lag moves by 0.5 * 0.1 / 0.3, about 0.17,
    // toward the lower neighbour. Without an upward bend the whole lag stands.
    const double a = cmnd[best - 1], b = cmnd[best], c = cmnd[best + 1];
    const double bend = a - 2 * b + c;
    return bend > 0 ? best + 0.5 * (a - c) / bend : best;
}

} // namespace

// Follows the YIN method: at each hop the window is compared with the signal shifted by each lag,
// and the best lag gives the pitch. Quiet and unvoiced frames are kept with hz 0, so frames stay
// evenly spaced. Input too short for one window plus the longest lag gives no frames.
std::vector<PitchFrame> TrackPitch(const std::vector<std::int16_t>& samples, int sampleRate,
                                   const PitchSettings& settings)
{
    const int window = int(settings.windowSeconds * sampleRate);
    // At least 1, or the loop below would never advance.
    const int hop = std::max(1, int(settings.hopSeconds * sampleRate));
    const int minLag = std::max(2, int(sampleRate / settings.highestHz));
    const int maxLag = int(sampleRate / settings.lowestHz) + 1;
    std::vector<PitchFrame> frames;
    std::vector<double> x(samples.begin(), samples.end());
    std::vector<double> d(maxLag + 2), cmnd(maxLag + 2);
    for (std::size_t start = 0; start + window + maxLag + 1 < x.size(); start += hop) {
        double energy = 0;
        for (int j = 0; j < window; ++j)
            energy += x[start + j] * x[start + j];
        const double rms = std::sqrt(energy / window);
        PitchFrame frame{(start + window / 2.0) / sampleRate, 0, 1,
                         rms > 0 ? 20 * std::log10(rms / 32768.0) : -120};
        if (frame.dbfs >= settings.quietestDbfs) {
            double running = 0;
            cmnd[0] = 1;
            for (int tau = 1; tau <= maxLag + 1; ++tau) {
                double sum = 0;
                for (int j = 0; j < window; ++j) {
                    const double diff = x[start + j] - x[start + j + tau];
                    sum += diff * diff;
                }
                d[tau] = sum;
                running += sum;
                // Divides by the mean of the sums so far, so that short lags, whose sums are small
                // anyway, do not win. Sums of 4, 8 and 3 give 1, 1.33 and 0.6.
                cmnd[tau] = running > 0 ? sum * tau / running : 1;
            }
            const double lag = BestLag(cmnd, minLag, maxLag, settings.threshold);
            frame.aperiodicity = cmnd[int(std::lround(lag))];
            if (frame.aperiodicity < settings.voicedBelow)
                frame.hz = sampleRate / lag;
        }
        frames.push_back(frame);
    }
    return frames;
}

double Semitones(double hz)
{
    return 12 * std::log2(hz / 100.0);
}

// Unvoiced frames are left out, and 0 means none was voiced. Of an even number the upper middle is
// taken: 120 from 100, 110, 120, 130.
double MedianHz(const std::vector<PitchFrame>& frames)
{
    std::vector<double> voiced;
    for (const PitchFrame& f : frames) {
        if (f.hz > 0)
            voiced.push_back(f.hz);
    }
    if (voiced.empty())
        return 0;
    std::nth_element(voiced.begin(), voiced.begin() + voiced.size() / 2, voiced.end());
    return voiced[voiced.size() / 2];
}

std::vector<double> WithoutOctaveSlips(const std::vector<double>& semitones)
{
    const std::size_t n = semitones.size();
    if (n == 0)
        return {};
    std::vector<double> clean(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = semitones[i ? i - 1 : i], b = semitones[i],
                     c = semitones[i + 1 < n ? i + 1 : i];
        // Median of three: 5, 17, 6 gives 6. At either end the value itself stands in for the
        // neighbour, which leaves it unchanged.
        clean[i] = std::max(std::min(a, b), std::min(std::max(a, b), c));
    }
    std::vector<double> sorted = clean;
    std::nth_element(sorted.begin(), sorted.begin() + long(n / 2), sorted.end());
    const double median = sorted[n / 2];
    // An octave is 12 semitones, so longer slips, which the median of three can let through, fall
    // outside the 8. The result can be shorter than the input.
    clean.erase(std::remove_if(clean.begin(), clean.end(),
                               [median](double s) { return std::abs(s - median) > 8; }),
                clean.end());
    return clean;
}

namespace
{

// The pitch of the longest voiced stretch, in semitones, single octave slips
// taken out; empty when it is too short to measure.
std::vector<double> LongestVoicedStretch(const std::vector<PitchFrame>& frames)
{
    std::size_t bestBegin = 0, bestEnd = 0;
    for (std::size_t i = 0; i < frames.size();) {
        std::size_t j = i;
        while (j < frames.size() && frames[j].hz > 0)
            ++j;
        if (j - i > bestEnd - bestBegin)
            bestBegin = i, bestEnd = j;
        i = j + 1;
    }
    if (bestEnd - bestBegin < 5)
        return {};
    std::vector<double> stretch;
    for (std::size_t i = bestBegin; i < bestEnd; ++i)
        stretch.push_back(Semitones(frames[i].hz));
    return WithoutOctaveSlips(stretch);
}

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    // Rounds down: the middle of four values is the second. Needs at least one value, since size()
    // - 1 would wrap.
    return values[std::size_t(share * double(values.size() - 1))];
}

} // namespace

ToneShape MeasureToneShape(const std::vector<PitchFrame>& frames)
{
    const std::vector<double> st = LongestVoicedStretch(frames);
    ToneShape shape;
    if (st.size() < 2)
        return shape;
    const auto lowest = std::min_element(st.begin(), st.end());
    // The range includes the lowest point, so it is never empty, and the fall is 0 when the pitch
    // starts at its lowest. For 4, 2, 0, 3, 6 the fall is 4, the rise 6 and lowestAt 0.5.
    const double before = *std::max_element(st.begin(), lowest + 1);
    const std::size_t tail = std::max<std::size_t>(1, st.size() / 10);
    double end = 0;
    for (std::size_t i = st.size() - tail; i < st.size(); ++i)
        end += st[i] / double(tail);
    shape.fall = before - *lowest;
    shape.rise = end - *lowest;
    shape.lowestAt = double(lowest - st.begin()) / double(st.size() - 1);
    return shape;
}

LevelShape MeasureLevelShape(const std::vector<PitchFrame>& frames)
{
    const std::vector<double> st = LongestVoicedStretch(frames);
    LevelShape shape;
    shape.frames = st.size();
    // Taking out slips can leave fewer than five values; a fifth of them would then be none, which
    // Percentile cannot take.
    if (st.size() < 5)
        return shape;
    const long fifth = long(st.size() / 5);
    shape.drift = Percentile({st.end() - fifth, st.end()}, 0.5) -
                  Percentile({st.begin(), st.begin() + fifth}, 0.5);
    return shape;
}

} // namespace testing
