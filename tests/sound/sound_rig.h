// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The parts the sound-server checks and the latency bench share: the
// recorder of the sink's monitor, a voice process that calls the library's
// entries on command, and the sound server's control script.

#include "sound_record.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace sound
{

// A child process with its stdin and stdout as pipes; its stderr goes to a
// file. Killed and reaped with the object unless it has exited.
class Child
{
public:
    Child(const std::vector<std::string>& argv, const std::string& stderrPath);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool running() const { return pid_ > 0; }
    // One line to the child, one line back (empty when it died).
    std::string Ask(const std::string& line);
    int out() const { return out_; }
    void CloseInput();
    void Kill();
    // Waits up to `limitMs` for the child to exit; its exit status, or -1.
    int Wait(int limitMs);

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string pending_;
};

// The sink's monitor, recorded on a thread from a sound_recorder child.
class Recorder
{
public:
    Recorder(const std::string& program, int rate, const std::string& stderrPath);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The samples that reached the sink between two times (monotonic ns).
    Recording Between(std::int64_t fromNs, std::int64_t toNs);
    // The time of the first sample at or after `fromNs` at least this loud,
    // waiting for it up to `limitMs`; -1 when none came.
    std::int64_t FirstLoud(std::int64_t fromNs, int level, int limitMs);

private:
    void Read();
    // When sample `i` reached the sink; under the mutex.
    std::int64_t SinkNs(std::size_t i) const;
    // The first sample that reached the sink at or after `fromNs`.
    std::size_t FirstAt(std::int64_t fromNs) const;

    // Within a chunk, samples follow the sink's clock exactly, and so do
    // chunks in a row, unless the server dropped some or stopped its sink
    // meanwhile. A sample's time is taken from the chunk that reached the
    // recorder soonest, for its place, among the next ones of the same run
    // (a connection); the latency a stream reports is no help (PulseAudio's
    // is off by most of a second at times). The times are thus those of the
    // recorder's quickest delivery, a few ms after the sink's.
    struct Chunk {
        std::uint32_t connection;
        std::size_t firstSample; // in samples_
        std::int64_t firstIndex; // of its first sample in the connection
        std::int64_t zeroNs;     // its read time less the time its samples span since index 0
    };

    Child child_;
    int rate_;
    std::mutex mutex_;
    std::vector<std::int16_t> samples_;
    std::vector<std::uint32_t> chunkOf_;
    std::vector<Chunk> chunks_;
    std::int64_t framesInConnection_ = 0;
    std::thread reader_;
};

// The voice process: `sound_check voice LIBRARY` or `... floor`.
struct CallReply {
    std::int64_t atNs = -1;
    std::int64_t tookNs = -1;
};
CallReply ParseReply(const std::string& reply);

// Runs the server control script (start, kill, freeze, thaw, stop); true
// when it succeeded.
bool Server(const std::string& command);

// The level taken as audible: some -40 dB of full scale.
inline constexpr int AudibleLevel = 330;

// The voice process's side: reads commands on stdin until "quit" or EOF.
int VoiceMain(const char* library);
// The floor: a plain ALSA client that keeps its device open and plays the
// same samples the library would (synthesized and shaped beforehand).
int FloorMain();

// Texts the voice process is told to say, by number, as Big5.
std::string Big5Text(std::size_t index);
std::size_t TextCount();

} // namespace sound
