// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace govcapi
{

class EspeakLibrary;

// espeak-ng set up for synthesis on the calling thread, with the Mandarin
// voice; libespeak-ng itself is opened here, on that thread. espeak-ng keeps
// its state in globals: one session at a time in a process, used from the
// thread that made it. The engine is started by the first session and kept
// until the process ends.
class EspeakSession
{
public:
    // Takes each chunk of samples as it is made; false cuts the synthesis short.
    using SampleSink = std::function<bool(const std::int16_t* samples, std::size_t count)>;

    EspeakSession();
    ~EspeakSession();
    EspeakSession(const EspeakSession&) = delete;
    EspeakSession& operator=(const EspeakSession&) = delete;

    // False when espeak-ng or its voice data could not be loaded.
    bool ok() const { return sampleRate_ > 0; }
    int sampleRate() const { return sampleRate_; }
    // The voice as selected, with its variant ("cmn-latn-pinyin+f3").
    const std::string& voice() const { return voice_; }

    // Synthesizes UTF-8 text; true when it ran to its end, false when the
    // sink cut it or synthesis failed.
    bool Synthesize(const std::string& utf8, const SampleSink& sink);

    // The phonemes espeak-ng reads for UTF-8 text, one string a clause.
    std::vector<std::string> Phonemes(const std::string& utf8);

private:
    // Starts the engine from its checked data; its sample rate, or 0.
    static int Start(EspeakLibrary& espeak);

    std::unique_ptr<EspeakLibrary> espeak_;
    int sampleRate_ = 0;
    std::string voice_;
};

// The voices tried in order: the first reads Traditional characters and
// digits as Mandarin; the others are for espeak-ng builds without it.
inline constexpr const char* MandarinVoices[] = {"cmn-latn-pinyin", "cmn", "zh"};

} // namespace govcapi
