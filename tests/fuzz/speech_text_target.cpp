// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The speech library's text path for arbitrary bytes: what GOIME_speechText
// hands its worker (the bytes up to a NUL, at most MaxBig5Bytes of them),
// converted, prepared and synthesized on this thread, the samples dropped.

#include "big5/big5.h"
#include "govcapi/espeak_session.h"
#include "govcapi/voice_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
std::size_t samplesMade = 0;
}

std::size_t SamplesSynthesized()
{
    return samplesMade;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One engine for the process, as the library's worker keeps one.
    static govcapi::EspeakSession engine;
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::size_t length = strnlen(bytes, std::min(size, govcapi::MaxBig5Bytes));
    const std::string text = govcapi::PrepareForVoice(big5::ToUtf8({bytes, length}));
    if (!text.empty())
        engine.Synthesize(text, [](const std::int16_t*, std::size_t n) {
            samplesMade += n;
            return true;
        });
    return 0;
}
