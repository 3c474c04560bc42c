// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The recordings' parsers for arbitrary bytes: a WAV file and an index as a
// person or a damaged disk may leave them. Whatever is accepted keeps to the
// format's limits.

#include "govcapi/recording_format.h"
#include "govcapi/recording_index.h"
#include "govcapi/wav_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const govcapi::WavSamples wav = govcapi::ParseWav(bytes);
    if (wav.problem.empty() == wav.samples.empty() ||
        wav.samples.size() > govcapi::MaxRecordingSamples || 2 * wav.samples.size() > size)
        std::abort();
    const govcapi::RecordingIndex index = govcapi::ParseIndex(bytes);
    if (index.entries.size() > govcapi::MaxIndexEntries)
        std::abort();
    for (const govcapi::IndexEntry& entry : index.entries) {
        if (entry.text.empty() || entry.file.find_first_of("/\\:") != std::string::npos ||
            entry.file.front() == '.')
            std::abort();
    }
    return 0;
}
