// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the recorder hands the checks: chunks of the sink's monitor, each
// with the monotonic time it was read, numbered by connection to the server.

#include <cstdint>
#include <ctime>
#include <vector>

namespace sound
{

struct ChunkHeader {
    std::int64_t readNs; // CLOCK_MONOTONIC
    std::uint32_t connection;
    std::uint32_t frames;
};

inline std::int64_t NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A recording: samples, and for each the time it reached the sink.
struct Recording {
    int rate = 48000;
    std::vector<std::int16_t> samples;
    std::vector<std::int64_t> sinkNs;
};

} // namespace sound
