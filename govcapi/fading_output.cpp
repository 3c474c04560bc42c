// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "govcapi/fading_output.h"

#include <algorithm>

namespace govcapi
{
namespace
{

// Longer than the deepest device queue (ALSA's 80 ms buffer, waveOut's
// three 20 ms blocks), with room for a sound server's own.
constexpr int HistoryMilliseconds = 250;

} // namespace

FadingOutput::FadingOutput(std::unique_ptr<AudioOutput> device) : device_(std::move(device)) {}

bool FadingOutput::Open(int sampleRate)
{
    if (device_->isOpen())
        return true;
    if (!device_->Open(sampleRate))
        return false;
    history_.assign(std::size_t(sampleRate) * HistoryMilliseconds / 1000, 0);
    historyEnd_ = historyFilled_ = silenceOwed_ = 0;
    fadeLength_ = std::size_t(sampleRate) * FadeOutMilliseconds / 1000;
    fadeQueued_ = false;
    return true;
}

bool FadingOutput::isOpen() const
{
    return device_->isOpen();
}

bool FadingOutput::Write(const std::int16_t* samples, std::size_t count)
{
    while (silenceOwed_ > 0 && count > 0 && *samples == 0) {
        --silenceOwed_;
        ++samples;
        --count;
    }
    if (count == 0)
        return device_->isOpen();
    silenceOwed_ = 0;
    fadeQueued_ = false;
    Remember(samples, count);
    return device_->Write(samples, count);
}

std::chrono::microseconds FadingOutput::Queued()
{
    return device_->Queued();
}

void FadingOutput::Drop()
{
    const std::size_t unheard = std::min(device_->TakeBack(), historyFilled_);
    if (!device_->isOpen() || history_.empty() || historyFilled_ == 0)
        return;
    // What the device would have played next, from the sample being heard;
    // where it took back less than the fade, the sound on from there is the
    // last samples mirrored, which go on from the same level.
    const std::size_t size = history_.size();
    const std::size_t end = historyEnd_;
    const std::size_t from = (end + size - unheard) % size;
    const std::size_t mirrored = std::min(historyFilled_ - 1, fadeLength_);
    const std::size_t length = std::min(fadeLength_, unheard + mirrored);
    std::vector<std::int16_t> fade(length);
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t at =
            i < unheard ? (from + i) % size : (end + 2 * size - 2 - (i - unheard)) % size;
        fade[i] = std::int16_t(std::int32_t(history_[at]) * std::int32_t(length - 1 - i) /
                               std::int32_t(length));
    }
    historyEnd_ = from;
    historyFilled_ -= unheard;
    silenceOwed_ = 0;
    if (fade.empty())
        return;
    Remember(fade.data(), fade.size());
    device_->Write(fade.data(), fade.size());
    silenceOwed_ = fade.size();
    fadeQueued_ = true;
}

void FadingOutput::Pause()
{
    if (fadeQueued_)
        device_->PlayOut();
    fadeQueued_ = false;
    silenceOwed_ = 0;
    // Played out: a later cut has nothing of this to fade.
    historyFilled_ = 0;
    device_->Pause();
}

void FadingOutput::Close()
{
    fadeQueued_ = false;
    silenceOwed_ = 0;
    historyFilled_ = 0;
    device_->Close();
}

void FadingOutput::Remember(const std::int16_t* samples, std::size_t count)
{
    if (history_.empty())
        return;
    for (std::size_t i = 0; i < count; ++i) {
        history_[historyEnd_] = samples[i];
        historyEnd_ = (historyEnd_ + 1) % history_.size();
    }
    historyFilled_ = std::min(history_.size(), historyFilled_ + count);
}

} // namespace govcapi
