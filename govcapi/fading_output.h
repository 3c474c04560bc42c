// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "govcapi/audio_output.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace govcapi
{

// The sound path's last step before the device: a phrase that is cut or
// stopped fades out over a few milliseconds from the sample being heard,
// where dropping the device's queue would step from full level to silence
// in one sample (a click). Whatever the samples' source, synthesis or a
// recording, they pass through here.
class FadingOutput final : public AudioOutput
{
public:
    explicit FadingOutput(std::unique_ptr<AudioOutput> device);

    bool Open(int sampleRate) override;
    bool isOpen() const override;
    bool Write(const std::int16_t* samples, std::size_t count) override;
    std::chrono::microseconds Queued() override;
    // Takes back what the device has not yet played and writes it again
    // fading out. The next phrase's opening silence is shortened by as much,
    // so that its sound comes no later for it.
    void Drop() override;
    // A fade just written is played out first.
    void Pause() override;
    void Close() override;

private:
    void Remember(const std::int16_t* samples, std::size_t count);

    std::unique_ptr<AudioOutput> device_;
    // The latest samples written, longer than any device's queue.
    std::vector<std::int16_t> history_;
    std::size_t historyEnd_ = 0;
    std::size_t historyFilled_ = 0;
    std::size_t fadeLength_ = 0;
    std::size_t silenceOwed_ = 0;
    bool fadeQueued_ = false;
};

// How long a cut phrase takes to fade out.
inline constexpr int FadeOutMilliseconds = 5;

} // namespace govcapi
