// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The voice library against a real sound server, one scenario a run:
//   sound_check SCENARIO      heard, stop, restart, late-start, frozen
// The server is controlled by the script named in SOUND_SERVER_CONTROL; the
// sink's monitor is recorded by sound_recorder; the library is called by a
// voice process (this program again, "sound_check voice LIBRARY"), whose
// stderr must stay empty. Prints what it measured and PASS or FAIL.
//   sound_check voice LIBRARY | sound_check floor   the voice processes
// SOUND_CHECK_DEBUG=1 prints the loudness every 5 ms around the stop.

#include "sound_rig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace sound;

namespace
{

constexpr int RecordRate = 48000;
constexpr std::int64_t Ms = 1000000;

std::string Here()
{
    std::string self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size());
    self.resize(n > 0 ? std::size_t(n) : 0);
    return self.substr(0, self.rfind('/') + 1);
}

std::string TempFile(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/sound-check-" + std::to_string(getpid()) + "-" +
           name;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Sleep(int ms)
{
    usleep(useconds_t(ms) * 1000);
}

// One scenario's rig: the recorder (once the server runs), the voice
// process, and what went wrong so far.
struct Run {
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<Child> voice;
    std::string voiceStderr = TempFile("voice.err");
    std::vector<std::string> faults;
    double slowestCallMs = 0;

    void Fault(const std::string& what) { faults.push_back(what); }
    void Check(bool ok, const std::string& what)
    {
        if (!ok)
            Fault(what);
    }

    bool StartServer()
    {
        if (!Server("start")) {
            Fault("the server did not start");
            return false;
        }
        return true;
    }
    void StartRecorder()
    {
        recorder = std::make_unique<Recorder>(Here() + "sound_recorder", RecordRate,
                                              TempFile("recorder.err"));
        // A monitor delivers its first second or so late: let it settle.
        Sleep(1500);
    }
    void StartVoice()
    {
        voice = std::make_unique<Child>(
            std::vector<std::string>{Here() + "sound_check", "voice", Here() + "govcapi.so"},
            voiceStderr);
    }
    CallReply Call(const std::string& command)
    {
        const CallReply reply = ParseReply(voice->Ask(command));
        if (reply.atNs < 0)
            Fault("the voice process did not answer " + command);
        slowestCallMs = std::max(slowestCallMs, reply.tookNs / 1e6);
        return reply;
    }
    double Cpu()
    {
        double seconds = -1;
        std::sscanf(voice->Ask("cpu").c_str(), "cpu %lf", &seconds);
        return seconds;
    }
    // Says the phrase and waits for its first audible sample; its time or -1.
    std::int64_t SayAndHear(std::size_t text, int limitMs)
    {
        const CallReply r = Call("say " + std::to_string(text));
        return recorder->FirstLoud(r.atNs, AudibleLevel, limitMs);
    }
    // Server, recorder and voice up, and a first phrase heard: where most
    // scenarios start.
    bool HearWelcome()
    {
        if (!StartServer())
            return false;
        StartRecorder();
        StartVoice();
        if (SayAndHear(1, 5000) >= 0)
            return true;
        Fault("the welcome was not heard");
        return false;
    }
    // Ends the voice process as a program ends; how long that took, in ms.
    double Quit()
    {
        const std::int64_t at = NowNs();
        voice->Ask("quit");
        const int status = voice->Wait(10000);
        const double ms = (NowNs() - at) / 1e6;
        Check(status == 0, "the voice process ended with status " + std::to_string(status));
        return ms;
    }
    void CheckStderr()
    {
        const std::string text = Slurp(voiceStderr);
        Check(text.empty(), "stderr: " + text.substr(0, text.find('\n')));
    }
};

// The phrase between two times: its audible span and loudness.
struct Phrase {
    double seconds = 0;
    double rms = 0;
    int peak = 0;
};

Phrase Measure(const Recording& r)
{
    Phrase p;
    std::size_t first = r.samples.size(), last = 0;
    for (std::size_t i = 0; i < r.samples.size(); ++i) {
        const int s = std::abs(int(r.samples[i]));
        p.peak = std::max(p.peak, s);
        if (s >= AudibleLevel) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (first >= r.samples.size())
        return p;
    p.seconds = double(last - first) / r.rate;
    double sum = 0;
    for (std::size_t i = first; i <= last; ++i)
        sum += double(r.samples[i]) * r.samples[i];
    p.rms = std::sqrt(sum / double(last - first + 1));
    return p;
}

void Heard(Run& run)
{
    if (!run.StartServer())
        return;
    run.StartRecorder();
    run.StartVoice();
    // The loudest of the board's phrases, whose peaks a server's resampling
    // would push past full scale without headroom.
    const CallReply said = run.Call("say 0");
    Sleep(4000);
    const Phrase p = Measure(run.recorder->Between(said.atNs, NowNs()));
    std::printf("  heard %.2f s, RMS %.0f, peak %d\n", p.seconds, p.rms, p.peak);
    run.Check(p.seconds > 1.0 && p.seconds < 4.0, "not a phrase's length");
    run.Check(p.rms > 1000, "too quiet");
    run.Check(p.peak < 32767, "a sample at full scale");
    // Whether a peak clips after a server's resampling depends on where the
    // samples fall: a peak within 1 dB of full scale is a fault already.
    run.Check(p.peak < 29200, "less than 1 dB of headroom");
    run.Quit();
}

void Stop(Run& run)
{
    if (!run.HearWelcome())
        return;
    // Cut in the middle of a sound, not in a pause between two.
    Sleep(500);
    if (run.recorder->FirstLoud(NowNs(), 3000, 2000) < 0)
        return run.Fault("the welcome went quiet");
    const CallReply stop = run.Call("stop");
    Sleep(800);
    const Recording after = run.recorder->Between(stop.atNs, NowNs());
    std::int64_t lastLoud = -1;
    for (std::size_t i = 0; i < after.samples.size(); ++i) {
        if (std::abs(int(after.samples[i])) >= AudibleLevel)
            lastLoud = after.sinkNs[i];
    }
    if (std::getenv("SOUND_CHECK_DEBUG")) {
        const Recording around = run.recorder->Between(stop.atNs - 3000 * Ms, NowNs());
        for (std::size_t i = 0; i < around.samples.size(); i += 240) {
            int loud = 0;
            for (std::size_t k = i; k < i + 240 && k < around.samples.size(); ++k)
                loud = std::max(loud, std::abs(int(around.samples[k])));
            std::printf("    %+.1f ms %d\n", (around.sinkNs[i] - stop.atNs) / 1e6, loud);
        }
    }
    const double cutMs = (lastLoud - stop.atNs) / 1e6;
    std::printf("  last audible sample %.1f ms after the stop\n", cutMs);
    run.Check(lastLoud >= 0, "nothing was heard after the stop: no sound to cut");
    run.Check(cutMs <= 50, "the stop took more than 50 ms");
    run.Quit();
}

// Says a short phrase every 300 ms until one is heard after `fromNs`; the
// time it was heard, or -1 after `limitMs`.
std::int64_t KeepSayingUntilHeard(Run& run, std::int64_t fromNs, int limitMs)
{
    const std::int64_t end = NowNs() + std::int64_t(limitMs) * Ms;
    while (NowNs() < end) {
        run.Call("say 2");
        const std::int64_t heard = run.recorder->FirstLoud(fromNs, AudibleLevel, 300);
        if (heard >= 0)
            return heard;
    }
    return -1;
}

void Restart(Run& run)
{
    if (!run.HearWelcome())
        return;
    Sleep(300);
    const double cpuBefore = run.Cpu();
    const std::int64_t killedAt = NowNs();
    run.Check(Server("kill"), "the server could not be killed");
    for (int i = 0; i < 3; ++i) {
        Sleep(200);
        run.Call("say 2");
    }
    if (!run.StartServer())
        return;
    const std::int64_t startedAt = NowNs();
    const std::int64_t heard = KeepSayingUntilHeard(run, startedAt, 3000);
    const double cpu = (run.Cpu() - cpuBefore) / ((NowNs() - killedAt) / 1e9);
    std::printf("  speech back %.2f s after the restart; worker at %.1f %% of a core meanwhile\n",
                heard < 0 ? -1 : (heard - startedAt) / 1e9, cpu * 100);
    run.Check(heard >= 0, "no speech within 3 s of the restart");
    run.Check(cpu < 0.05, "the worker used 5 % of a core or more");
    const double quitMs = run.Quit();
    std::printf("  exit took %.0f ms\n", quitMs);
}

void LateStart(Run& run)
{
    run.StartVoice();
    run.Call("say 2");
    Sleep(500);
    if (!run.StartServer())
        return;
    run.StartRecorder();
    const std::int64_t from = NowNs();
    const std::int64_t heard = KeepSayingUntilHeard(run, from, 5000);
    std::printf("  heard %.2f s after the recorder was ready\n",
                heard < 0 ? -1 : (heard - from) / 1e9);
    run.Check(heard >= 0, "later phrases were not heard");
    run.Quit();
}

void Frozen(Run& run)
{
    if (!run.HearWelcome())
        return;
    Sleep(300);
    run.Check(Server("freeze"), "the server could not be frozen");
    run.slowestCallMs = 0;
    for (int i = 0; i < 20; ++i) {
        run.Call(i % 2 ? "stop" : "say " + std::to_string(i % TextCount()));
        Sleep(50);
    }
    const double quitMs = run.Quit();
    Server("thaw");
    std::printf("  slowest call %.3f ms; exit took %.0f ms\n", run.slowestCallMs, quitMs);
    run.Check(run.slowestCallMs < 1, "a call took 1 ms or more");
    run.Check(quitMs < 3500, "the exit took 3.5 s or more");
}

const std::map<std::string, std::function<void(Run&)>> Scenarios = {
    {"heard", Heard},          {"stop", Stop},     {"restart", Restart},
    {"late-start", LateStart}, {"frozen", Frozen},
};

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "voice" && argc > 2)
        return VoiceMain(argv[2]);
    if (mode == "floor")
        return FloorMain();
    const auto scenario = Scenarios.find(mode);
    if (scenario == Scenarios.end()) {
        std::fprintf(stderr, "usage: sound_check heard|stop|restart|late-start|frozen\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Run run;
    scenario->second(run);
    run.voice.reset();
    run.recorder.reset();
    run.CheckStderr();
    Server("stop");
    for (const std::string& fault : run.faults)
        std::printf("  fault: %s\n", fault.c_str());
    std::printf("%s %s\n", run.faults.empty() ? "PASS" : "FAIL", mode.c_str());
    return run.faults.empty() ? 0 : 1;
}
