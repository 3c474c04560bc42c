// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// From the call to the first audible sample at a sound server's sink, for
// the voice library and for its floor (a plain ALSA client that keeps its
// device open and plays the same samples), phrase by phrase in turn, in the
// same run; then the library's wake-ups while idle. Run inside a root with
// the sound server's control script in SOUND_SERVER_CONTROL:
//   sound_latency ROUNDS
// Prints one line a phrase and a summary line, "SUMMARY ...", over the
// phrases after the first (the first also starts the engine).

#include "sound_rig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace sound;

namespace
{

std::string Here()
{
    std::string self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size());
    self.resize(n > 0 ? std::size_t(n) : 0);
    return self.substr(0, self.rfind('/') + 1);
}

std::string Temp(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/sound-latency-" + name;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Mean(const std::vector<double>& v)
{
    double sum = 0;
    for (const double x : v)
        sum += x;
    return v.empty() ? -1 : sum / double(v.size());
}

// The time from the call to the first audible sample, in ms; -1 if none.
double ToSound(Child& player, Recorder& recorder, std::size_t text, int* peak)
{
    const CallReply r = ParseReply(player.Ask("say " + std::to_string(text)));
    if (r.atNs < 0)
        return -1;
    const std::int64_t heard = recorder.FirstLoud(r.atNs, AudibleLevel, 1000);
    // Each player's turn lasts 1.3 s from its call: the phrases are shorter,
    // so none overlaps the next, and the library's calls come 2.6 s apart,
    // within the time it keeps its device open.
    const std::int64_t turnEnd = r.atNs + 1300000000;
    if (NowNs() < turnEnd)
        usleep(useconds_t((turnEnd - NowNs()) / 1000));
    *peak = 0;
    for (const std::int16_t s : recorder.Between(r.atNs, r.atNs + 1000000000).samples)
        *peak = std::max(*peak, std::abs(int(s)));
    return heard < 0 ? -1 : (heard - r.atNs) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
    const char* control = std::getenv("SOUND_SERVER_CONTROL");
    if (!control || std::system((std::string("'") + control + "' start").c_str()) != 0) {
        std::printf("SUMMARY no server\n");
        return 1;
    }
    int status = 1;
    {
        Recorder recorder(Here() + "sound_recorder", 48000, Temp("recorder.err"));
        usleep(1500000); // a monitor delivers its first second or so late
        Child floor({Here() + "sound_check", "floor"}, Temp("floor.err"));
        Child voice({Here() + "sound_check", "voice", Here() + "govcapi.so"}, Temp("voice.err"));
        // The floor opens its device at start; the library with its first phrase.
        usleep(1000000);
        std::vector<double> floorMs, voiceMs, added;
        for (int i = 0; i < rounds; ++i) {
            // The board's phrases of up to 1.2 s (all but the first two).
            const std::size_t phrase = 2 + std::size_t(i) % (TextCount() - 2);
            // Calls at random points of the server's cycle: with a fixed
            // spacing each player's phrases would keep falling at the same
            // points of it.
            int floorPeak = 0, voicePeak = 0;
            const double f = ToSound(floor, recorder, phrase, &floorPeak);
            usleep(useconds_t(random() % 30000));
            const double v = ToSound(voice, recorder, phrase, &voicePeak);
            usleep(useconds_t(random() % 30000));
            std::printf("phrase %d: floor %.1f ms, library %.1f ms (peaks %d and %d)\n", i + 1, f,
                        v, floorPeak, voicePeak);
            if (i > 0 && f > 0 && v > 0) {
                floorMs.push_back(f);
                voiceMs.push_back(v);
                added.push_back(v - f);
            }
        }
        // Idle: the device is closed a few seconds after the last phrase
        // (the welcome, at most, some 4 s long).
        usleep(8000000);
        long before = 0, after = 0;
        std::sscanf(voice.Ask("wakeups").c_str(), "wakeups %ld", &before);
        usleep(5000000);
        std::sscanf(voice.Ask("wakeups").c_str(), "wakeups %ld", &after);
        // After the idle time, with the library's device closed: its open
        // and the stream's start come with the phrase.
        int peak = 0;
        const double floorAfterIdle = ToSound(floor, recorder, 2, &peak);
        const double voiceAfterIdle = ToSound(voice, recorder, 2, &peak);
        std::printf("AFTER IDLE floor %.1f ms, library %.1f ms\n", floorAfterIdle, voiceAfterIdle);
        const double most = added.empty() ? -1 : *std::max_element(added.begin(), added.end());
        std::printf("SUMMARY floor %.1f ms, library %.1f ms (medians), ratio %.2f; means %.1f and "
                    "%.1f ms, ratio %.2f; most added %.1f ms; idle wake-ups %ld in 5 s\n",
                    Median(floorMs), Median(voiceMs), Median(voiceMs) / Median(floorMs),
                    Mean(floorMs), Mean(voiceMs), Mean(voiceMs) / Mean(floorMs), most,
                    after - before);
        voice.Ask("quit");
        floor.Ask("quit");
        status = 0;
    }
    std::system((std::string("'") + control + "' stop").c_str());
    return status;
}
