// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// Plays a recording through the default output device, on a thread of its
// own, through the same device code as the board's voice.
class SamplePlayer
{
public:
    SamplePlayer() = default;
    ~SamplePlayer() { Stop(); }
    SamplePlayer(const SamplePlayer&) = delete;
    SamplePlayer& operator=(const SamplePlayer&) = delete;

    // Cuts what is playing and plays `samples`, at the recordings' rate.
    void Play(std::vector<std::int16_t> samples);
    void Stop();

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
};
