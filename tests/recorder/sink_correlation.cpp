// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// How well a recording is found in what reached the sink, for the end-to-end
// runs: the best normalised cross-correlation, and the RMS of what was heard.
//   sink_correlation SINK.raw FROM_BYTE RECORDING.wav

#include "govcapi/wav_file.h"
#include "wav_fixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 4)
        return 2;
    std::ifstream sink(argv[1], std::ios::binary);
    sink.seekg(std::stol(argv[2]));
    const std::string raw((std::istreambuf_iterator<char>(sink)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> heard(raw.size() / 2);
    for (std::size_t i = 0; i < heard.size(); ++i)
        heard[i] = std::int16_t(std::uint8_t(raw[2 * i]) | std::uint8_t(raw[2 * i + 1]) << 8);
    std::ifstream wav(argv[3], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(wav)),
                            std::istreambuf_iterator<char>());
    const govcapi::WavSamples recording = govcapi::ParseWav(bytes);
    if (!recording.problem.empty())
        return 3;
    double sum = 0;
    for (std::int16_t s : heard)
        sum += double(s) * s;
    std::printf("%.4f %.1f\n", testing::BestCorrelation(heard, recording.samples),
                heard.empty() ? 0.0 : std::sqrt(sum / double(heard.size())));
    return 0;
}
