// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Times the shipped voice library as the board drives it, with ALSA writing
// the device's samples into a FIFO that this program reads, so "first sample"
// is the moment audio leaves ALSA. espeak-ng's own synthesis of the same text,
// in a child process (espeak-ng is one per process), is the floor. A text
// with a family's recording (紅色) is timed beside one synthesised (綠色).
//
//   speech_bench [held-key seconds, default 60]

#include "big5/big5.h"
#include "govcapi/audio_output.h"
#include "govcapi/espeak_session.h"
#include "govcapi/speaker.h"
#include "govcapi/voice_text.h"
#include "test_support.h"
#include "wav_fixture.h"
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int Repeats = 100;

struct Text {
    const char* name;
    const char* utf8;
};
constexpr std::array<Text, 4> Texts{{{"十3", "十3"},
                                     {"welcome", testing::Welcome},
                                     {"紅色, recorded", "紅色"},
                                     {"綠色, synthesised", "綠色"}}};

// A recording of 紅色 where the library reads the user's recordings.
void RecordRed(const std::string& folder)
{
    const std::string voice = folder + "/data/pindoro/voice";
    std::filesystem::create_directories(voice);
    std::ofstream(voice + "/index.txt") << "紅色 = hong2-se4.wav\n";
    const std::string wav = testing::WavBytes(testing::Signature(1));
    std::ofstream(voice + "/hong2-se4.wav", std::ios::binary)
        .write(wav.data(), std::streamsize(wav.size()));
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * (values.size() - 1) + 0.5))];
}

// Reads what ALSA writes into the FIFO, device opening after device opening.
class DeviceTap
{
public:
    explicit DeviceTap(std::string fifo) : fifo_(std::move(fifo)), thread_([this] { Run(); }) {}
    ~DeviceTap()
    {
        quit_ = true;
        // Unblocks the reader where it waits for a writer to open the FIFO.
        while (!finished_) {
            const int fd = open(fifo_.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        thread_.join();
    }
    void Arm()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        first_.reset();
    }
    std::optional<Clock::time_point> WaitFirst()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return first_.has_value(); });
        return first_;
    }
    // Waits until the device has been closed (the reader saw its end).
    void WaitClosed()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return !writerOpen_; });
    }
    // Waits until nothing has come for `quiet`: the phrase was cut, while
    // the device may stay open for the next one.
    void WaitQuiet(std::chrono::milliseconds quiet)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto limit = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < limit && writerOpen_ && Clock::now() - last_ < quiet)
            changed_.wait_for(lock, quiet);
    }
    pid_t tid() const { return tid_; }

private:
    void Run()
    {
        tid_ = pid_t(syscall(SYS_gettid));
        std::vector<char> buffer(1 << 16);
        while (!quit_) {
            const int fd = open(fifo_.c_str(), O_RDONLY);
            if (fd < 0)
                break;
            ssize_t n = 0;
            while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                writerOpen_ = true;
                last_ = Clock::now();
                if (!first_)
                    first_ = last_;
                changed_.notify_all();
            }
            close(fd);
            std::lock_guard<std::mutex> lock(mutex_);
            writerOpen_ = false;
            changed_.notify_all();
        }
        finished_ = true;
    }

    std::string fifo_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Clock::time_point> first_;
    Clock::time_point last_;
    bool writerOpen_ = false;
    std::atomic<bool> quit_{false};
    std::atomic<bool> finished_{false};
    std::atomic<pid_t> tid_{0};
    std::thread thread_;
};

// Context switches of every thread but the given ones: each is a wake-up.
long WakeUps(const std::vector<pid_t>& except)
{
    long total = 0;
    DIR* tasks = opendir("/proc/self/task");
    while (dirent* entry = readdir(tasks)) {
        const pid_t tid = std::atoi(entry->d_name);
        if (tid == 0 || std::find(except.begin(), except.end(), tid) != except.end())
            continue;
        std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.find("ctxt_switches:") != std::string::npos)
                total += std::atol(line.c_str() + line.find(':') + 1);
    }
    closedir(tasks);
    return total;
}

// Runs `measure` in a child process (espeak-ng is one per process) and
// returns what it made, a plain value sent back through a pipe.
template <typename Result, typename Measure> Result InChild(Measure measure)
{
    Result result{};
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    const pid_t child = fork();
    if (child == 0) {
        result = measure();
        (void)!write(pipeFds[1], &result, sizeof result);
        _exit(0);
    }
    close(pipeFds[1]);
    (void)!read(pipeFds[0], &result, sizeof result);
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    return result;
}

using Spread = std::array<double, 2>; // median, 99th percentile

Spread SpreadOf(const std::vector<double>& values)
{
    return {Percentile(values, 0.5), Percentile(values, 0.99)};
}

struct Floor {
    double startMs = 0;
    std::array<Spread, Texts.size()> firstSampleMs{};
};

// espeak-ng alone: engine start, then call to first sample.
Floor MeasureFloor()
{
    Floor floor;
    const auto t0 = Clock::now();
    govcapi::EspeakSession engine;
    floor.startMs = Ms(Clock::now() - t0).count();
    for (std::size_t t = 0; t < Texts.size(); ++t) {
        const std::string text =
            govcapi::PrepareForVoice(big5::ToUtf8(testing::ToBig5(Texts[t].utf8)));
        std::vector<double> latencies;
        for (int i = 0; i < Repeats; ++i) {
            const auto start = Clock::now();
            engine.Synthesize(text, [&](const std::int16_t*, std::size_t) {
                latencies.push_back(Ms(Clock::now() - start).count());
                return false;
            });
        }
        floor.firstSampleMs[t] = SpreadOf(latencies);
    }
    return floor;
}

// espeak-ng's own asynchronous mode: how long espeak_Cancel holds its caller
// while a phrase plays (the callback takes samples at the pace of a device).
// The library does not use it, for this reason. The system's espeak-ng, as
// the board's own is built without it, opened apart from the board's.
Spread MeasureEngineCancel()
{
    void* system = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!system)
        return {-1, -1};
    const auto entry = [system](const char* name, auto prototype) {
        return reinterpret_cast<decltype(prototype)>(dlsym(system, name));
    };
    const auto initialize = entry("espeak_Initialize", &espeak_Initialize);
    const auto setVoiceByName = entry("espeak_SetVoiceByName", &espeak_SetVoiceByName);
    const auto setSynthCallback = entry("espeak_SetSynthCallback", &espeak_SetSynthCallback);
    const auto synth = entry("espeak_Synth", &espeak_Synth);
    const auto cancel = entry("espeak_Cancel", &espeak_Cancel);
    if (!initialize || !setVoiceByName || !setSynthCallback || !synth || !cancel)
        return {-1, -1};
    const int rate = initialize(AUDIO_OUTPUT_RETRIEVAL, 20, nullptr, 0);
    if (rate <= 0)
        return {-1, -1};
    setVoiceByName(govcapi::MandarinVoices[0]);
    setSynthCallback([](short*, int n, espeak_EVENT*) {
        std::this_thread::sleep_for(std::chrono::microseconds(n * 1000000LL / 22050));
        return 0;
    });
    const std::string text =
        govcapi::PrepareForVoice(big5::ToUtf8(testing::ToBig5(testing::Welcome)));
    std::vector<double> waits;
    for (int i = 0; i < 5; ++i) {
        synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
              nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto start = Clock::now();
        cancel();
        waits.push_back(Ms(Clock::now() - start).count());
    }
    return SpreadOf(waits);
}

// The floor of a call that hands a phrase to a sleeping worker: a plain
// condition-variable wake of a thread waiting for work, as the library's
// worker does between phrases (the caller pays the kernel's wake-up).
Spread MeasureThreadWake()
{
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<std::string> pending;
    bool quit = false;
    std::thread worker([&] {
        std::unique_lock<std::mutex> lock(mutex);
        while (!quit) {
            wake.wait(lock, [&] { return pending || quit; });
            pending.reset();
        }
    });
    std::vector<double> calls;
    for (int i = 0; i < 2 * Repeats; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto start = Clock::now();
        {
            std::lock_guard<std::mutex> lock(mutex);
            pending = std::string(Texts[i % Texts.size()].utf8);
        }
        wake.notify_one();
        calls.push_back(Ms(Clock::now() - start).count() * 1000);
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    wake.notify_one();
    worker.join();
    return SpreadOf(calls);
}

// The speaker in process, as the library makes it, over a FIFO device of its
// own: the first sample of a text's first phrase (with even loudness, the
// whole phrase is synthesized ahead and measured then) and of its later ones
// (the gain kept), at even loudness and at the engine's own level (no gain
// to learn, as before even loudness), side by side in one run.
struct LoudnessPath {
    std::array<double, Texts.size()> firstMs{};
    std::array<Spread, Texts.size()> laterMs{};
};

LoudnessPath MeasureLoudnessPath(const std::string& folder, govcapi::Speaker::Loudness loudness)
{
    const std::string fifo = folder + "/speaker-device";
    testing::UseFifoDevice(folder + "/speaker-asound.conf", fifo);
    LoudnessPath path;
    DeviceTap tap(fifo);
    govcapi::Speaker speaker(govcapi::MakeDeviceOutput(), std::chrono::milliseconds(0),
                             std::chrono::milliseconds(3000), {}, loudness);
    // The engine's start, apart.
    speaker.Say(testing::ToBig5("1"));
    tap.WaitClosed();
    std::array<std::vector<double>, Texts.size()> later;
    for (int i = 0; i <= Repeats / 2; ++i) {
        for (std::size_t t = 0; t < Texts.size(); ++t) {
            tap.Arm();
            const auto start = Clock::now();
            speaker.Say(testing::ToBig5(Texts[t].utf8));
            if (const auto first = tap.WaitFirst()) {
                const double ms = Ms(*first - start).count();
                if (i == 0)
                    path.firstMs[t] = ms;
                else
                    later[t].push_back(ms);
            }
            speaker.Stop();
            tap.WaitQuiet(std::chrono::milliseconds(100));
        }
    }
    for (std::size_t t = 0; t < Texts.size(); ++t)
        path.laterMs[t] = SpreadOf(later[t]);
    return path;
}

void Row(const char* what, double median, double p99, const char* unit)
{
    std::printf("| %-52s | %9.3f | %9.3f | %s |\n", what, median, p99, unit);
}

int Bench(const std::string& folder, int heldSeconds)
{
    const Floor floor = InChild<Floor>(MeasureFloor);
    const Spread engineCancel = InChild<Spread>(MeasureEngineCancel);
    const Spread threadWake = MeasureThreadWake();
    // Alternated, so that both paths meet the machine's moods alike.
    std::array<std::array<LoudnessPath, 2>, 2> paths{};
    for (int round = 0; round < 2; ++round) {
        for (int even = 0; even < 2; ++even)
            paths[even][round] = InChild<LoudnessPath>([&] {
                return MeasureLoudnessPath(folder, even
                                                       ? govcapi::Speaker::Loudness::Even
                                                       : govcapi::Speaker::Loudness::AsSynthesized);
            });
    }
    const std::string fifo = folder + "/device";
    testing::UseFifoDevice(folder + "/asound.conf", fifo);
    RecordRed(folder);

    DeviceTap tap(fifo);
    testing::VoiceLibrary library(GOVCAPI_LIBRARY);
    if (!library.loaded())
        return 1;

    std::vector<std::string> big5;
    for (const Text& text : Texts)
        big5.push_back(testing::ToBig5(text.utf8));

    // The first phrase after loading also starts the engine.
    tap.Arm();
    const auto coldStart = Clock::now();
    library.Say(big5[0]);
    const double coldCallUs = Ms(Clock::now() - coldStart).count() * 1000;
    const auto coldFirst = tap.WaitFirst();
    const double coldMs = coldFirst ? Ms(*coldFirst - coldStart).count() : -1;
    tap.WaitClosed();

    std::array<std::vector<double>, Texts.size()> firstSample;
    std::vector<double> sayCalls, stopCalls;
    for (int i = 0; i < Repeats; ++i) {
        for (std::size_t t = 0; t < Texts.size(); ++t) {
            tap.Arm();
            const auto start = Clock::now();
            library.Say(big5[t]);
            sayCalls.push_back(Ms(Clock::now() - start).count() * 1000);
            if (const auto first = tap.WaitFirst())
                firstSample[t].push_back(Ms(*first - start).count());
            const auto stopStart = Clock::now();
            library.Stop();
            stopCalls.push_back(Ms(Clock::now() - stopStart).count() * 1000);
            tap.WaitQuiet(std::chrono::milliseconds(100));
        }
    }

    // A held key: stop and speak 30 times a second.
    const int threadsBefore = testing::ThreadCount();
    const long residentBefore = testing::ResidentKiB();
    std::vector<double> heldCalls;
    const auto heldEnd = Clock::now() + std::chrono::seconds(heldSeconds);
    auto next = Clock::now();
    for (int i = 0; Clock::now() < heldEnd; ++i) {
        const auto start = Clock::now();
        library.Stop();
        library.Say(big5[i % big5.size()]);
        heldCalls.push_back(Ms(Clock::now() - start).count() * 1000);
        next += std::chrono::microseconds(33333);
        std::this_thread::sleep_until(next);
    }
    library.Stop();
    tap.WaitClosed();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int threadsAfter = testing::ThreadCount();
    const long residentAfter = testing::ResidentKiB();

    // Idle: nothing spoken, so no thread of the library should run at all.
    const std::vector<pid_t> own = {pid_t(getpid()), tap.tid()};
    const long wakeBefore = WakeUps(own);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const long idleWakeUps = WakeUps(own) - wakeBefore;

    std::printf("| %-52s | %9s | %9s | unit |\n", "speech bench", "median", "p99");
    std::printf("|%s|%s|%s|------|\n", std::string(54, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str());
    for (std::size_t t = 0; t < Texts.size(); ++t) {
        const std::string device =
            std::string(Texts[t].name) + ": GOIME_speechText to first sample";
        const std::string engine = std::string(Texts[t].name) + ": espeak_Synth to first sample";
        Row(device.c_str(), Percentile(firstSample[t], 0.5), Percentile(firstSample[t], 0.99),
            "ms");
        Row(engine.c_str(), floor.firstSampleMs[t][0], floor.firstSampleMs[t][1], "ms");
    }
    Row("GOIME_speechText call (caller thread)", Percentile(sayCalls, 0.5),
        Percentile(sayCalls, 0.99), "us");
    Row("floor: wake of a sleeping thread (caller)", threadWake[0], threadWake[1], "us");
    Row("GOIME_stopSpeech call mid-phrase (caller)", Percentile(stopCalls, 0.5),
        Percentile(stopCalls, 0.99), "us");
    Row("espeak_Cancel mid-phrase, espeak-ng async", engineCancel[0], engineCancel[1], "ms");
    Row("held key 30/s: stop + speak (caller)", Percentile(heldCalls, 0.5),
        Percentile(heldCalls, 0.99), "us");
    for (std::size_t t = 0; t < Texts.size(); ++t) {
        const auto median = [&](int even) {
            return (paths[even][0].laterMs[t][0] + paths[even][1].laterMs[t][0]) / 2;
        };
        const auto p99 = [&](int even) {
            return std::max(paths[even][0].laterMs[t][1], paths[even][1].laterMs[t][1]);
        };
        const std::string before = std::string(Texts[t].name) + ": later phrase, engine's level";
        const std::string after = std::string(Texts[t].name) + ": later phrase, even loudness";
        Row(before.c_str(), median(0), p99(0), "ms");
        Row(after.c_str(), median(1), p99(1), "ms");
        std::printf("%s: later phrase at even loudness %.2fx the engine's level's first sample; "
                    "first phrase of the text %.2f ms (measured ahead) against %.2f ms\n",
                    Texts[t].name, median(1) / median(0),
                    (paths[1][0].firstMs[t] + paths[1][1].firstMs[t]) / 2,
                    (paths[0][0].firstMs[t] + paths[0][1].firstMs[t]) / 2);
    }
    std::printf("first phrase after load, engine start included: %.1f ms to the first sample "
                "(espeak-ng start alone: %.1f ms); that call took %.0f us on the caller thread\n",
                coldMs, floor.startMs, coldCallUs);
    std::printf(
        "held key for %d s (%zu stop + speak pairs): threads %d -> %d, VmRSS %ld -> %ld KiB\n",
        heldSeconds, heldCalls.size(), threadsBefore, threadsAfter, residentBefore, residentAfter);
    std::printf("idle for 5 s: %ld wake-ups of the library's threads\n", idleWakeUps);
    library.Unload();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    char folder[] = "/tmp/speech-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const int result = Bench(folder, argc > 1 ? std::atoi(argv[1]) : 60);
    std::filesystem::remove_all(folder);
    return result;
}
