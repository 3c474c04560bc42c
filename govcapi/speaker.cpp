// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/speaker.h"

#include "big5/big5.h"
#include "govcapi/espeak_session.h"
#include "govcapi/fading_output.h"
#include "govcapi/loudness.h"
#include "govcapi/phrase_shaper.h"
#include "govcapi/recording_format.h"
#include "govcapi/recordings.h"
#include "govcapi/voice_text.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#ifndef _WIN32
#include <csignal>
#include <pthread.h>
#endif

namespace govcapi
{

namespace
{

// Played-out audio is released this long after its last sample should have
// been heard, to cover the device's own latency.
constexpr std::chrono::milliseconds TailMargin{40};

// The samples written to the device at a time.
constexpr int WriteSliceMs = 10;

// A text's loudness is measured over at most its first seconds: the board's
// texts whole, a long one without waiting for all of it.
constexpr int MeasuredAheadSeconds = 5;

// A recording's gain is kept apart from the engine's reading of the same text.
constexpr const char* RecordedGainKey = "recorded:";

// At shutdown a worker stuck in a sound server call (a frozen server never
// answers) is given this long, then left behind (the library is never
// unmapped, so that is safe). A worker that is not stuck ends within its
// device's 80 ms buffer.
constexpr std::chrono::seconds ShutdownWait{2};

#ifdef _WIN32
// Windows has no signals to keep away from the worker.
class SignalsBlocked
{
public:
    SignalsBlocked() {}
};
#else
// Blocks every signal on this thread while alive: a thread started meanwhile
// takes none, and they stay with the program's own threads.
class SignalsBlocked
{
public:
    SignalsBlocked()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t previous_;
};
#endif

} // namespace

struct Speaker::State {
    State(std::unique_ptr<AudioOutput> out, std::chrono::milliseconds engineHoldBack,
          std::chrono::milliseconds keepOpen, std::vector<RecordingFolder> folders,
          Loudness loudness)
        : output(std::make_unique<FadingOutput>(std::move(out))),
          engineNotBefore(std::chrono::steady_clock::now() + engineHoldBack), keepOpen(keepOpen),
          recordingFolders(std::move(folders)), loudness(loudness)
    {
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::optional<std::string> pending;
    bool started = false;
    bool quit = false;
    bool done = false;
    // Bumped by every phrase, stop and shutdown; the phrase being spoken
    // carries the number it was taken with and ends once they differ.
    std::atomic<unsigned long> generation{0};
    std::unique_ptr<AudioOutput> output;
    const std::chrono::steady_clock::time_point engineNotBefore;
    const std::chrono::milliseconds keepOpen;
    const std::vector<RecordingFolder> recordingFolders;
    Recordings recordings;
    int openRate = 0;
    const Loudness loudness;
    // Used by the worker only.
    KeptGains gains;

    void Run();
    // Waits out the engine's hold-back; false when told to quit meanwhile.
    bool WaitForEngineStart();
    void Say(std::optional<EspeakSession>& engine, const std::string& big5, unsigned long mine);
    using Source = std::function<bool(const EspeakSession::SampleSink&)>;
    // `gainKey` names the phrase's kept loudness gain.
    void Speak(int rate, const Source& source, const std::string& gainKey, unsigned long mine);
    bool Current(unsigned long mine) const { return generation.load() == mine; }
    bool PhraseWaiting();
    std::optional<double> PhraseGain(const std::string& text) const;
    static int Peak(const std::vector<std::int16_t>& samples);
};

void Speaker::State::Run()
{
    {
        // Started with the first phrase still wanted when the worker gets to
        // it: phrases stopped at once (as the board's own start-up ones are)
        // never cost the engine's start.
        std::optional<EspeakSession> engine;
        bool heldBack = false;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return quit || pending.has_value(); });
            if (quit)
                break;
            const std::string text = std::move(*pending);
            pending.reset();
            const unsigned long mine = generation.load();
            lock.unlock();
            if (Current(mine)) {
                if (!heldBack) {
                    if (!WaitForEngineStart()) {
                        lock.lock();
                        break;
                    }
                    heldBack = true;
                    recordings.Load(recordingFolders);
                }
                Say(engine, text, mine);
            }
            lock.lock();
            if (!pending && output->isOpen()) {
                wake.wait_for(lock, keepOpen, [this] { return quit || pending.has_value(); });
                if (!pending && !quit) {
                    lock.unlock();
                    output->Close();
                    lock.lock();
                }
            }
        }
        lock.unlock();
        output->Close();
    }
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    finished.notify_all();
}

bool Speaker::State::WaitForEngineStart()
{
    std::unique_lock<std::mutex> lock(mutex);
    wake.wait_until(lock, engineNotBefore, [this] { return quit; });
    return !quit;
}

// A recording of the text where there is one, else the engine's reading,
// which starts the engine with the first text it has to read.
void Speaker::State::Say(std::optional<EspeakSession>& engine, const std::string& big5,
                         unsigned long mine)
{
    const std::string utf8 = big5::ToUtf8(big5);
    if (const std::vector<std::int16_t>* recorded = recordings.Find(utf8)) {
        Speak(
            RecordingSampleRate,
            [recorded](const EspeakSession::SampleSink& sink) {
                return PlayRecording(*recorded, sink);
            },
            RecordedGainKey + utf8, mine);
        return;
    }
    const std::string text = PrepareForVoice(utf8);
    if (text.empty() || !Current(mine))
        return;
    if (!engine)
        engine.emplace();
    if (!engine->ok())
        return;
    Speak(
        engine->sampleRate(),
        [&](const EspeakSession::SampleSink& sink) { return engine->Synthesize(text, sink); }, text,
        mine);
}

void Speaker::State::Speak(int rate, const Source& source, const std::string& gainKey,
                           unsigned long mine)
{
    if (!Current(mine))
        return;
    if (output->isOpen() && openRate != rate)
        output->Close();
    if (!output->isOpen() && !output->Open(rate))
        return;
    openRate = rate;
    // espeak-ng hands over some 50 ms at a time; written in slices, each of
    // which waits for room in the device, a cut is seen within one slice.
    const std::size_t slice = std::max<std::size_t>(1, std::size_t(rate) * WriteSliceMs / 1000);
    std::optional<PhraseShaper> shaper;
    const auto play = [&](const std::int16_t* samples, std::size_t n) {
        const std::vector<std::int16_t>& shaped = shaper->Shape(samples, n);
        for (std::size_t at = 0; at < shaped.size(); at += slice) {
            if (!Current(mine) ||
                !output->Write(shaped.data() + at, std::min(slice, shaped.size() - at)))
                return false;
        }
        return true;
    };
    // A text spoken for the first time is taken ahead, whole or its first
    // seconds (espeak-ng makes a second of speech in a few milliseconds, a
    // recording is in memory), and measured; later it streams with the gain
    // kept.
    std::vector<std::int16_t> ahead;
    const std::size_t aheadAtMost = std::size_t(rate) * MeasuredAheadSeconds;
    const auto measured = [&] {
        const double gain =
            LoudnessGain(SoundingLevelDbfs(ahead.data(), ahead.size(), rate), Peak(ahead));
        gains.Keep(gainKey, gain);
        shaper.emplace(rate, gain);
        const bool played = play(ahead.data(), ahead.size());
        ahead.clear();
        return played;
    };
    if (const std::optional<double> gain = PhraseGain(gainKey))
        shaper.emplace(rate, *gain);
    bool whole = source([&](const std::int16_t* samples, std::size_t n) {
        if (shaper)
            return play(samples, n);
        ahead.insert(ahead.end(), samples, samples + n);
        return !Current(mine) ? false : ahead.size() < aheadAtMost || measured();
    });
    if (whole && !shaper)
        whole = measured();
    if (whole) {
        // The last samples are still in the device; wait for them to be
        // heard, unless a stop or a new phrase comes first.
        const auto tail = output->Queued() + TailMargin;
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait_for(lock, tail, [&] { return !Current(mine); });
    }
    if (!Current(mine))
        output->Drop();
    // A phrase that cut this one plays on from the fade; a stop lets it play out.
    if (Current(mine) || !PhraseWaiting())
        output->Pause();
}

std::optional<double> Speaker::State::PhraseGain(const std::string& text) const
{
    if (loudness == Loudness::AsSynthesized)
        return PhraseShaper::HeadroomGain();
    return gains.Find(text);
}

int Speaker::State::Peak(const std::vector<std::int16_t>& samples)
{
    int peak = 0;
    for (const std::int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

bool Speaker::State::PhraseWaiting()
{
    std::lock_guard<std::mutex> lock(mutex);
    return pending.has_value();
}

Speaker::Speaker(std::unique_ptr<AudioOutput> output, std::chrono::milliseconds engineHoldBack,
                 std::chrono::milliseconds keepOpen, std::vector<RecordingFolder> recordingFolders,
                 Loudness loudness)
    : state_(std::make_shared<State>(std::move(output), engineHoldBack, keepOpen,
                                     std::move(recordingFolders), loudness))
{
}

Speaker::~Speaker()
{
    if (!worker_.joinable())
        return;
    {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->quit = true;
        state_->pending.reset();
        ++state_->generation;
        state_->wake.notify_all();
        if (!state_->finished.wait_for(lock, ShutdownWait, [this] { return state_->done; })) {
            // The worker keeps the state alive through its own reference.
            worker_.detach();
            return;
        }
    }
    worker_.join();
}

void Speaker::Say(std::string big5)
{
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->pending = std::move(big5);
        ++state_->generation;
        start = !state_->started;
        state_->started = true;
    }
    state_->wake.notify_one();
    if (!start)
        return;
    const SignalsBlocked blocked;
    std::shared_ptr<State> state = state_;
    try {
        worker_ = std::thread([state] { state->Run(); });
    } catch (...) {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->started = false; // tried again with the next phrase
        throw;
    }
}

void Speaker::Stop()
{
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->pending.reset();
        ++state_->generation;
    }
    state_->wake.notify_one();
}

} // namespace govcapi
