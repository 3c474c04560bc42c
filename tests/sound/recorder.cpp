// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Records a sound server's monitor of the null sink "probe" (its left
// channel: the sink is stereo, and a server may mix its channels down by
// adding them) and writes each chunk to stdout as it comes, with the time it
// was read. Reconnects whenever the server goes away, so a
// server killed and started again is heard on; with SOUND_SERVER_READY set,
// only while the file it names exists. A record stream opened while PipeWire
// 0.3.65 and WirePlumber start can hold every client of the server for the
// 30 s until that stream gives up.
//   sound_recorder RATE

#include "sound_record.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{

struct Closer {
    void operator()(pa_simple* s) const { pa_simple_free(s); }
};
using Stream = std::unique_ptr<pa_simple, Closer>;

Stream Connect(int rate)
{
    const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(rate), 2};
    // Fragments of 5 ms: a chunk reaches the recorder soon after the sink played it.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(rate / 200 * 4);
    int error = 0;
    return Stream(pa_simple_new(nullptr, "sound-recorder", PA_STREAM_RECORD, "probe.monitor",
                                "probe", &format, nullptr, &attr, &error));
}

bool ServerReady()
{
    const char* mark = std::getenv("SOUND_SERVER_READY");
    return !mark || access(mark, F_OK) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int rate = argc > 1 ? std::atoi(argv[1]) : 48000;
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    std::vector<std::int16_t> stereo(static_cast<std::size_t>(rate / 200 * 2));
    std::vector<std::int16_t> chunk(stereo.size() / 2);
    for (std::uint32_t connection = 0;; ++connection) {
        Stream stream = ServerReady() ? Connect(rate) : nullptr;
        if (!stream) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        int error = 0;
        while (pa_simple_read(stream.get(), stereo.data(), stereo.size() * 2, &error) == 0) {
            const std::int64_t readAt = sound::NowNs();
            for (std::size_t i = 0; i < chunk.size(); ++i)
                chunk[i] = stereo[2 * i];
            const sound::ChunkHeader header{readAt, connection,
                                            static_cast<std::uint32_t>(chunk.size())};
            if (std::fwrite(&header, sizeof header, 1, stdout) != 1 ||
                std::fwrite(chunk.data(), 2, chunk.size(), stdout) != chunk.size() ||
                std::fflush(stdout) != 0)
                return 0; // the reader is gone
        }
    }
}
