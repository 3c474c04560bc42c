// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// What the voice library costs the program that loads it:
//
//   voice_footprint load LIBRARY    dlopen's wall time on this thread, and what
//                                   it mapped (libraries, VmRSS before/after)
//   voice_footprint speak LIBRARY [SECONDS]
//                                   VmRSS once the welcome has been spoken
//                                   into ALSA's null device and has ended;
//                                   then stays SECONDS, for /proc/PID/smaps
//   voice_footprint unset LIBRARY [SECONDS]
//                                   the same with ALSA's own configuration
//                                   (without a sound card: no device)
//   voice_footprint first LIBRARY   from GOIME_speechText to the first bytes
//                                   ALSA's file plugin writes (the engine is
//                                   loaded and started on the way)
//
// For dlopen's instruction count run "load" under
//   valgrind --tool=callgrind --toggle-collect=_dl_open voice_footprint load ...

#include "test_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <link.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

// A field of /proc/self/status, in KiB.
long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0 && line.size() > std::strlen(field) &&
            line[std::strlen(field)] == ':')
            return std::atol(line.c_str() + std::strlen(field) + 1);
    return -1;
}

int LoadedObjects()
{
    int count = 0;
    dl_iterate_phdr([](dl_phdr_info*, std::size_t, void* n) { return ++*static_cast<int*>(n), 0; },
                    &count);
    return count;
}

// utime + stime of every thread of this process, in clock ticks.
long CpuTicks()
{
    long total = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        // Fields after the name: state is 3; utime 14 and stime 15.
        const char* at = line.c_str() + close + 2;
        long utime = 0;
        long stime = 0;
        std::sscanf(at, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime);
        total += utime + stime;
    }
    closedir(tasks);
    return total;
}

// The phrase has ended once no thread has used CPU for a second.
void WaitUntilQuiet()
{
    long last = CpuTicks();
    auto still = Clock::now();
    const auto limit = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long now = CpuTicks();
        if (now != last) {
            last = now;
            still = Clock::now();
        } else if (Clock::now() - still >= std::chrono::seconds(1)) {
            return;
        }
    }
}

int Load(const char* path)
{
    const long before = testing::ResidentKiB();
    const int objects = LoadedObjects();
    const auto start = Clock::now();
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    const std::chrono::duration<double, std::micro> took = Clock::now() - start;
    if (!handle) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    std::printf("dlopen %.0f us, %d more objects, VmRSS %ld -> %ld KiB\n", took.count(),
                LoadedObjects() - objects, before, testing::ResidentKiB());
    return 0;
}

int Speak(const char* path, bool nullDevice, int holdSeconds)
{
    char folder[] = "/tmp/voice-footprint-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const std::string config = std::string(folder) + "/asound.conf";
    if (nullDevice) {
        std::ofstream(config) << "pcm.!default { type null }\n";
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    }

    testing::VoiceLibrary library(path);
    if (!library.loaded())
        return 1;
    const long loaded = testing::ResidentKiB();
    library.Say(testing::ToBig5(testing::Welcome));
    WaitUntilQuiet();
    std::printf("VmRSS loaded %ld KiB, after the welcome %ld KiB (anonymous %ld, files %ld), "
                "threads %d\n",
                loaded, testing::ResidentKiB(), StatusKiB("RssAnon"), StatusKiB("RssFile"),
                testing::ThreadCount());
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(holdSeconds));
    std::remove(config.c_str());
    rmdir(folder);
    return 0;
}

int First(const char* path)
{
    char folder[] = "/tmp/voice-footprint-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const std::string audio = std::string(folder) + "/audio.raw";
    testing::UseFileDevice(std::string(folder) + "/asound.conf", audio);
    testing::VoiceLibrary library(path);
    if (!library.loaded())
        return 1;
    const auto start = Clock::now();
    library.Say(testing::ToBig5(testing::Welcome));
    const auto limit = start + std::chrono::seconds(10);
    while (testing::FileSize(audio) == 0 && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    const std::chrono::duration<double, std::milli> took = Clock::now() - start;
    std::printf("first samples %.1f ms after the call\n", took.count());
    testing::WaitForPhrase(audio, 0, 10000);
    std::filesystem::remove_all(folder);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "load") == 0)
        return Load(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "first") == 0)
        return First(argv[2]);
    const bool speak = argc >= 3 && std::strcmp(argv[1], "speak") == 0;
    const bool unset = argc >= 3 && std::strcmp(argv[1], "unset") == 0;
    if ((speak || unset) && argc <= 4)
        return Speak(argv[2], speak, argc == 4 ? std::atoi(argv[3]) : 0);
    std::fprintf(stderr, "usage: %s load|first LIBRARY | speak|unset LIBRARY [SECONDS]\n", argv[0]);
    return 2;
}
