// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/espeak_session.h"

#include "govcapi/espeak_data.h"
#include "govcapi/espeak_library.h"
#include "govcapi/voice_data_check.h"
#include "govcapi/voice_log.h"
#include "govcapi/voice_tuning.h"

#include <atomic>
#include <string>

namespace govcapi
{
namespace
{

// Chunks of this length keep a cut within a few tens of milliseconds.
constexpr int ChunkMilliseconds = 20;

// The sink of the synthesis running on this thread; espeak-ng's callback has
// no reliable slot for it in every event list.
thread_local const EspeakSession::SampleSink* currentSink = nullptr;

// espeak-ng keeps its state in globals and starts cleanly once a process
// only: 1.51 hangs in espeak_Terminate after a second start, and 1.52 reads
// its phoneme tables as garbage after a terminate and a new start. So the
// engine is started once and kept until the process ends; a later session
// (only tests make one) speaks with it as it is. The rate it gave, once it
// started.
std::atomic<int> startedRate{0};

int OnSamples(short* samples, int count, espeak_EVENT*)
{
    if (!currentSink || !samples || count <= 0)
        return 0;
    return (*currentSink)(samples, static_cast<std::size_t>(count)) ? 0 : 1;
}

} // namespace

EspeakSession::EspeakSession() : espeak_(std::make_unique<EspeakLibrary>())
{
    if (!espeak_->ok())
        return;
    int rate = startedRate.load();
    if (rate <= 0) {
        rate = Start(*espeak_);
        if (rate <= 0)
            return;
        startedRate = rate;
    }
    voice_ = SelectTunedVoice(*espeak_, ChosenTuning());
    if (voice_.empty())
        return;
    espeak_->setSynthCallback(OnSamples);
    sampleRate_ = rate;
}

EspeakSession::~EspeakSession() = default;

int EspeakSession::Start(EspeakLibrary& espeak)
{
    const std::string data = EspeakDataPath(espeak);
    if (data.empty()) {
        LogLine("the voice is silent: no espeak-ng voice data found");
        return 0;
    }
    // espeak-ng ends the whole program when its start fails, and reads
    // damaged data out of bounds: the data is checked first, and the engine
    // told never to exit.
    if (const std::string problem = VoiceDataProblem(data); !problem.empty()) {
        LogLine("the voice is silent: " + problem + " in " + data);
        return 0;
    }
    const int rate = espeak.initialize(AUDIO_OUTPUT_SYNCHRONOUS, ChunkMilliseconds, data.c_str(),
                                       espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0)
        LogLine("the voice is silent: espeak-ng did not start from " + data);
    return rate;
}

bool EspeakSession::Synthesize(const std::string& utf8, const SampleSink& sink)
{
    if (!ok() || utf8.empty())
        return false;
    bool cut = false;
    const SampleSink watch = [&](const std::int16_t* samples, std::size_t count) {
        cut = !sink(samples, count);
        return !cut;
    };
    currentSink = &watch;
    const espeak_ERROR result = espeak_->synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0,
                                               espeakCHARS_UTF8, nullptr, nullptr);
    currentSink = nullptr;
    return result == EE_OK && !cut;
}

std::vector<std::string> EspeakSession::Phonemes(const std::string& utf8)
{
    std::vector<std::string> clauses;
    if (!ok())
        return clauses;
    const void* at = utf8.c_str();
    while (at) {
        const char* phonemes = espeak_->textToPhonemes(&at, espeakCHARS_UTF8, 0);
        clauses.emplace_back(phonemes ? phonemes : "");
    }
    return clauses;
}

} // namespace govcapi
