// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "govcapi/audio_output.h"
#include "govcapi/recording_files.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace govcapi
{

// Speaks Big5 phrases on a worker thread of its own, so that the caller never
// waits for the engine or the sound device. One slot, the latest phrase wins:
// a new phrase or a stop cuts the one playing, and nothing piles up however
// fast they come. Idle, the worker sleeps on a condition variable.
class Speaker
{
public:
    // The engine starts no sooner than `engineHoldBack` after the speaker is
    // made: a program makes its voice while it starts, and the engine's own
    // start (mapping espeak-ng, reading its voice data) competes with the
    // program's first frame even from another core.
    // The device stays open for `keepOpen` after a phrase: opening one takes
    // a sound server a few milliseconds and starts its stream anew, which a
    // child pressing key after key would hear as a slower answer.
    // A text recorded in one of `recordingFolders` is played from its
    // recording; they are read on the worker, once, after the hold-back.
    // Every phrase, recorded or synthesised, is brought to the board's
    // loudness (loudness.h) unless told to keep the engine's own level, less
    // the headroom.
    enum class Loudness { Even, AsSynthesized };
    explicit Speaker(std::unique_ptr<AudioOutput> output,
                     std::chrono::milliseconds engineHoldBack = std::chrono::milliseconds(0),
                     std::chrono::milliseconds keepOpen = std::chrono::milliseconds(0),
                     std::vector<RecordingFolder> recordingFolders = {},
                     Loudness loudness = Loudness::Even);
    // Cuts any phrase and stops the worker.
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Replaces whatever is playing or waiting by `big5`. The worker, and with
    // it espeak-ng, starts with the first phrase.
    void Say(std::string big5);
    // Cuts the phrase playing and forgets one waiting; harmless when silent.
    void Stop();

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread worker_;
};

} // namespace govcapi
