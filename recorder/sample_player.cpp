// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/sample_player.h"

#include "govcapi/audio_output.h"
#include "govcapi/recording_format.h"

#include <algorithm>

namespace
{

// Plays samples on a worker thread in slices of a hundredth of a second. The worker looks at stop_
// before each slice, so a stop takes effect between two writes.
constexpr std::size_t SliceFrames = govcapi::RecordingSampleRate / 100;

} // namespace

void SamplePlayer::Play(std::vector<std::int16_t> samples)
{
    // Joins the earlier worker before stop_ is cleared: cleared sooner, that worker could play on,
    // and assigning over a joinable std::thread terminates the program.
    Stop();
    stop_ = false;
    thread_ = std::thread([this, samples = std::move(samples)] {
        const std::unique_ptr<govcapi::AudioOutput> output = govcapi::MakeDeviceOutput();
        if (!output->Open(govcapi::RecordingSampleRate))
            return;
        for (std::size_t at = 0; at < samples.size() && !stop_; at += SliceFrames) {
            if (!output->Write(samples.data() + at, std::min(SliceFrames, samples.size() - at)))
                return;
        }
        if (stop_)
            output->Drop();
        output->Close();
    });
}

void SamplePlayer::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}
