// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/phrase_shaper.h"

#include <algorithm>
#include <cmath>

namespace govcapi
{

// Scales a phrase's samples in fixed point and fades in the start of its sound. One object serves
// one phrase: sounding_ carries over between Shape calls, so chunks must come in order and a chunk
// border does not restart the fade.
double PhraseShaper::HeadroomGain()
{
    return std::pow(10.0, -HeadroomDb / 20);
}

// The gain as a factor of 1 << 15: a multiply and a shift per sample.
PhraseShaper::PhraseShaper(int sampleRate, double gain)
    : gain_(std::int32_t(std::lround(std::clamp(gain, 0.0, 4.0) * 32768))),
      fadeLength_(static_cast<std::size_t>(sampleRate > 0 ? sampleRate : 0) * FadeInMilliseconds /
                  1000)
{
}

const std::vector<std::int16_t>& PhraseShaper::Shape(const std::int16_t* samples, std::size_t count)
{
    shaped_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The product needs 64 bits: the highest gain, 131072, times -32768 is already -2^32.
        std::int32_t s = std::int32_t(
            std::clamp<std::int64_t>(std::int64_t(samples[i]) * gain_ >> 15, -32768, 32767));
        if (sounding_ == 0 && samples[i] == 0) {
            shaped_[i] = 0;
            continue;
        }
        // At 22050 Hz the fade is 110 samples, so the first sounding one becomes 0 and the one at
        // count 55 is halved. A zero fade length never reaches the division.
        if (sounding_ < fadeLength_)
            s = s * std::int32_t(sounding_) / std::int32_t(fadeLength_);
        ++sounding_;
        shaped_[i] = static_cast<std::int16_t>(s);
    }
    return shaped_;
}

} // namespace govcapi
