// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// WAV files as the tests need them: well made, or broken in one way.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testing
{

struct WavShape {
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    int format = 1; // PCM
};

inline void PutLe(std::string& out, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

inline std::string WavBytes(const std::vector<std::int16_t>& samples, const WavShape& shape = {},
                            const std::string& extraChunk = {})
{
    std::string fmt;
    PutLe(fmt, std::uint32_t(shape.format), 2);
    PutLe(fmt, std::uint32_t(shape.channels), 2);
    PutLe(fmt, std::uint32_t(shape.rate), 4);
    PutLe(fmt, std::uint32_t(shape.rate * shape.channels * shape.bits / 8), 4);
    PutLe(fmt, std::uint32_t(shape.channels * shape.bits / 8), 2);
    PutLe(fmt, std::uint32_t(shape.bits), 2);
    std::string body = "WAVEfmt ";
    PutLe(body, std::uint32_t(fmt.size()), 4);
    body += fmt + extraChunk + "data";
    PutLe(body, std::uint32_t(samples.size() * 2), 4);
    for (std::int16_t s : samples)
        PutLe(body, std::uint16_t(s), 2);
    std::string wav = "RIFF";
    PutLe(wav, std::uint32_t(body.size()), 4);
    return wav + body;
}

// Noise no phrase resembles, so that it is found again by cross-correlation.
inline std::vector<std::int16_t> Signature(unsigned seed, double seconds = 0.6, int rate = 22050)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 4000.0);
    std::vector<std::int16_t> samples(std::size_t(seconds * rate));
    for (std::int16_t& s : samples)
        s = std::int16_t(std::max(-30000.0, std::min(30000.0, noise(random))));
    return samples;
}

// The highest normalised cross-correlation, anywhere in `haystack`, of a
// 0.1 s piece from the middle of `needle` (its start is faded in on playing).
inline double BestCorrelation(const std::vector<std::int16_t>& haystack,
                              const std::vector<std::int16_t>& needle)
{
    constexpr std::size_t Piece = 2205;
    if (needle.size() < Piece || haystack.size() < Piece)
        return 0.0;
    const std::int16_t* probe = needle.data() + (needle.size() - Piece) / 2;
    double pp = 0;
    for (std::size_t i = 0; i < Piece; ++i)
        pp += double(probe[i]) * probe[i];
    double best = 0;
    for (std::size_t at = 0; at + Piece <= haystack.size(); ++at) {
        double hp = 0, hh = 0;
        for (std::size_t i = 0; i < Piece; ++i) {
            hp += double(haystack[at + i]) * probe[i];
            hh += double(haystack[at + i]) * haystack[at + i];
        }
        if (hh > 0)
            best = std::max(best, hp / std::sqrt(hh * pp));
    }
    return best;
}

} // namespace testing
