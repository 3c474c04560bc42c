// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The processes that make sound for the checks and the bench, each reading
// one command a line on stdin and answering one line on stdout:
//   say N    -> "ok AT_NS TOOK_NS": when the call began and how long it took
//   stop     -> the same, for GOIME_stopSpeech (nothing, for the floor)
//   cpu      -> "cpu SECONDS": CPU time of every thread but the caller's
//   wakeups  -> "wakeups N": context switches of every thread but the caller's
//   quit     -> "bye", then a normal return from main

#include "big5/big5.h"
#include "govcapi/espeak_session.h"
#include "govcapi/phrase_shaper.h"
#include "govcapi/voice_text.h"
#include "sound_rig.h"
#include "test_support.h"

#include <alsa/asoundlib.h>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace sound
{
namespace
{

// Context switches, voluntary or not, of every thread but the calling one:
// each is a wake-up.
long OtherThreadsSwitches()
{
    const std::string self = std::to_string(gettid());
    long switches = 0;
    const std::unique_ptr<DIR, int (*)(DIR*)> tasks(opendir("/proc/self/task"), closedir);
    while (dirent* entry = tasks ? readdir(tasks.get()) : nullptr) {
        if (entry->d_name[0] == '.' || self == entry->d_name)
            continue;
        std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.find("ctxt_switches:") != std::string::npos)
                switches += std::atol(line.c_str() + line.find(':') + 1);
        }
    }
    return switches;
}

// Runs the command loop; `say` and `stop` are timed on this thread.
int Serve(const std::function<void(std::size_t)>& say, const std::function<void()>& stop)
{
    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        const std::string command(line, strcspn(line, "\n"));
        if (command == "quit") {
            std::printf("bye\n");
            std::fflush(stdout);
            return 0;
        }
        if (command == "cpu") {
            std::printf("cpu %.4f\n", testing::OtherThreadsCpu());
        } else if (command == "wakeups") {
            std::printf("wakeups %ld\n", OtherThreadsSwitches());
        } else if (command.rfind("say ", 0) == 0 || command == "stop") {
            const bool saying = command != "stop";
            const std::size_t text = saying ? std::stoul(command.substr(4)) : 0;
            const std::int64_t at = NowNs();
            saying ? say(text) : stop();
            std::printf("ok %lld %lld\n", static_cast<long long>(at),
                        static_cast<long long>(NowNs() - at));
        } else {
            std::printf("?\n");
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int VoiceMain(const char* library)
{
    void* voice = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!voice)
        return 3;
    const auto stop = reinterpret_cast<void (*)()>(dlsym(voice, "GOIME_stopSpeech"));
    const auto say = reinterpret_cast<void (*)(const char*)>(dlsym(voice, "GOIME_speechText"));
    if (!stop || !say)
        return 4;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < TextCount(); ++i)
        texts.push_back(Big5Text(i));
    // The board stops before it speaks.
    return Serve(
        [&](std::size_t i) {
            stop();
            say(texts[i % texts.size()].c_str());
        },
        stop);
}

int FloorMain()
{
    govcapi::EspeakSession engine;
    if (!engine.ok())
        return 3;
    std::vector<std::vector<std::int16_t>> phrases;
    for (std::size_t i = 0; i < TextCount(); ++i) {
        std::vector<std::int16_t> samples;
        govcapi::PhraseShaper shaper(engine.sampleRate());
        engine.Synthesize(govcapi::PrepareForVoice(big5::ToUtf8(Big5Text(i))),
                          [&](const std::int16_t* s, std::size_t n) {
                              const auto& shaped = shaper.Shape(s, n);
                              samples.insert(samples.end(), shaped.begin(), shaped.end());
                              return true;
                          });
        phrases.push_back(std::move(samples));
    }
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return 5;
    // The same format and buffer as the library's device.
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           unsigned(engine.sampleRate()), 1, 80000) < 0)
        return 6;
    // Each phrase is written whole, played out, and the device made ready
    // for the next: the least a client that keeps its device can do.
    const int code = Serve(
        [&](std::size_t i) {
            const std::vector<std::int16_t>& samples = phrases[i % phrases.size()];
            std::size_t done = 0;
            while (done < samples.size()) {
                const snd_pcm_sframes_t n =
                    snd_pcm_writei(pcm, samples.data() + done, samples.size() - done);
                if (n < 0 && snd_pcm_recover(pcm, int(n), 1) < 0)
                    break;
                done += n > 0 ? std::size_t(n) : 0;
            }
            snd_pcm_drain(pcm);
            snd_pcm_prepare(pcm);
        },
        [] {});
    snd_pcm_close(pcm);
    return code;
}

} // namespace sound
