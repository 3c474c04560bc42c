// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_support.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#ifdef _WIN32
// Built for Windows, only the texts, the Big5 conversion and the audio checks.
#include <windows.h>
#else
#include <dirent.h>
#include <dlfcn.h>
#include <iconv.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace testing
{

// Gives the tests their table of texts and the means to judge speech: Big5 conversion, length and
// loudness checks and, on Linux, process figures, a loader for the voice library and capture of
// ALSA output. For a capture, the ALSA configuration is written and named in the environment
// before the library opens a device. The library then speaks, a wait function polls the size of
// the growing file, and ReadSamples turns its bytes into samples for AudibleProblem.
const std::vector<BoardText> BoardTexts = {
    {"紅色", "hong2 se4"},
    {"橙色", "cheng2 se4"},
    {"黃色", "huang2 se4"},
    {"綠色", "lv4 se4"},
    {"青色", "qing1 se4"},
    {"藍色", "lan2 se4"},
    {"紫色", "zi3 se4"},
    {"粉紅色", "fen3 hong2 se4"},
    {"白色", "bai2 se4"},
    {"灰色", "hui1 se4"},
    {"黑色", "hei1 se4"},
    {"變紅色", "bian4 hong2 se4"},
    {"變橙色", "bian4 cheng2 se4"},
    {"變黃色", "bian4 huang2 se4"},
    {"變綠色", "bian4 lv4 se4"},
    {"變青色", "bian4 qing1 se4"},
    {"變藍色", "bian4 lan2 se4"},
    {"變紫色", "bian4 zi3 se4"},
    {"變粉紅色", "bian4 fen3 hong2 se4"},
    {"變白色", "bian4 bai2 se4"},
    {"變灰色", "bian4 hui1 se4"},
    {"變黑色", "bian4 hei1 se4"},
    {"改變顏色", "gai3 bian4 yan2 se4"},
    {"回到原來的樣子", "hui2 dao4 yuan2 lai2 de5 yang4 zi5"},
    {"圓形", "yuan2 xing2"},
    {"圓角方形", "yuan2 jiao3 fang1 xing2"},
    {"正方形", "zheng4 fang1 xing2"},
    {"1", "yi1"},
    {"2", "er4"},
    {"3", "san1"},
    {"4", "si4"},
    {"5", "wu3"},
    {"6", "liu4"},
    {"7", "qi1"},
    {"8", "ba1"},
    {"9", "jiu3"},
    {"十", "shi2"},
    {"十3", "shi2 san1"},
    {"2十1", "er4 shi2 yi1"},
    {Welcome, "huan1 ying2 shi3 yong4 * ti2 gong1 de5 * jiao4 xue2"},
};

#ifdef _WIN32
std::string ToBig5(std::string_view utf8)
{
    // UTF-16 never needs more units than UTF-8 has bytes; the extra unit keeps the buffer from
    // being empty.
    std::wstring wide(utf8.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()),
                                      wide.data(), int(wide.size()));
    if (n <= 0)
        return {};
    std::string out(std::size_t(n) * 2 + 4, '\0');
    BOOL lossy = FALSE;
    const int length =
        WideCharToMultiByte(950, 0, wide.data(), n, out.data(), int(out.size()), nullptr, &lossy);
    // `lossy` is set when a default character had to stand in for one the code page lacks, and a
    // text altered like that counts as a failure.
    if (length <= 0 || lossy)
        return {};
    out.resize(std::size_t(length));
    return out;
}
#else
std::string ToBig5(std::string_view utf8)
{
    const iconv_t cd = iconv_open("CP950", "UTF-8");
    // iconv_open reports failure as -1, not null, so this comes before the unique_ptr, which would
    // otherwise close an invalid descriptor.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    const std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    // Invalid, cut off or unconvertible input discards what was already converted, so a failure
    // looks the same as an empty text.
    if (iconv(cd, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1))
        return {};
    // "十3" is 4 bytes of UTF-8 and gets a 12-byte buffer; 9 bytes stay unused, leaving the 3 bytes
    // of Big5.
    out.resize(out.size() - toLeft);
    return out;
}
#endif

double Rms(const std::vector<std::int16_t>& samples)
{
    if (samples.empty())
        return 0;
    double sum = 0;
    // Summed as double because the squares of just two samples of -32768 already overflow a 32-bit
    // int.
    for (const std::int16_t s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / samples.size());
}

std::string AudibleProblem(const std::vector<std::int16_t>& samples, int sampleRate,
                           const AudibleText& text)
{
    // Counts one channel: 22050 samples at 22050 Hz are 1 s. The rate must not be zero.
    const double seconds = double(samples.size()) / sampleRate;
    if (seconds < text.minSeconds || seconds > text.maxSeconds)
        return std::to_string(seconds) + " s of audio";
    if (Rms(samples) < 300)
        return "too quiet: RMS " + std::to_string(Rms(samples));
    return {};
}

#ifndef _WIN32 // the rest is Linux only
namespace
{

// Finds the line by its prefix, so `name` includes the colon. strtol skips the blanks after it and
// stops before a unit such as "kB"; -1 means no line matched.
long StatusField(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, name.size(), name) == 0)
            return std::strtol(line.c_str() + name.size(), nullptr, 10);
    }
    return -1;
}

} // namespace

int ThreadCount()
{
    return static_cast<int>(StatusField("Threads:"));
}
long ResidentKiB()
{
    return StatusField("VmRSS:");
}

double OtherThreadsCpu()
{
    const long self = syscall(SYS_gettid);
    const double tick = double(sysconf(_SC_CLK_TCK));
    double seconds = 0;
    const std::unique_ptr<DIR, int (*)(DIR*)> tasks(opendir("/proc/self/task"), closedir);
    while (dirent* entry = tasks ? readdir(tasks.get()) : nullptr) {
        if (entry->d_name[0] == '.' || std::atol(entry->d_name) == self)
            continue;
        std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        // The command may itself contain spaces and parentheses, so fields are counted from the
        // last closing one.
        std::getline(stat, line);
        // The fields after the command's closing parenthesis; utime and
        // stime are the 12th and 13th of them.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string field;
        // The thread's state is field 1. Times are in clock ticks: at 100 a second, 250 ticks add
        // 2.5 s.
        for (int i = 1; i <= 13 && rest >> field; ++i) {
            if (i >= 12)
                seconds += std::atof(field.c_str()) / tick;
        }
    }
    return seconds;
}

bool UnderValgrind()
{
    // valgrind preloads its own libraries into the program it runs.
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::string_view(preload).find("vgpreload") != std::string_view::npos;
}

bool ResidentMemoryTellsLeaks()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return !UnderValgrind();
#endif
}

VoiceLibrary::VoiceLibrary(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL))
{
    // Both entries stay null, so loaded() is false. Going on would be wrong: glibc takes a null
    // handle as RTLD_DEFAULT and would search the whole program.
    if (!handle_)
        return;
    stop_ = reinterpret_cast<void (*)()>(dlsym(handle_, "GOIME_stopSpeech"));
    say_ = reinterpret_cast<void (*)(const char*)>(dlsym(handle_, "GOIME_speechText"));
}

VoiceLibrary::~VoiceLibrary()
{
    // Does nothing if the test has already called Unload, since the handle is null by then.
    Unload();
}

int VoiceLibrary::Unload()
{
    // The entries point into the library's code, which dlclose may unmap, so they are dropped
    // first.
    stop_ = nullptr;
    say_ = nullptr;
    if (!handle_)
        return 0;
    const int result = dlclose(handle_);
    handle_ = nullptr;
    return result;
}

namespace
{

// ALSA's default device as its file plug-in over the null device, writing to
// `file` (a path, or "|command").
void UseDeviceWritingTo(const std::string& alsaConfigPath, const std::string& file)
{
    std::ofstream config(alsaConfigPath);
    config << "pcm.!default {\n"
              "    type file\n"
              "    slave.pcm \"sink\"\n"
              "    file \""
           << file
           << "\"\n"
              "    format \"raw\"\n"
              "}\n"
              "pcm.sink {\n"
              "    type null\n"
              "}\n";
    // Flushes the text to disk before ALSA is told where to find it.
    config.close();
    setenv("ALSA_CONFIG_PATH", alsaConfigPath.c_str(), 1);
}

} // namespace

// The path is put in single quotes for the shell, so it must not contain one. Audio already in the
// file stays, and new phrases follow it.
void UseFileDevice(const std::string& alsaConfigPath, const std::string& audioPath)
{
    // A pipe, so that every opening of the device appends to one file.
    UseDeviceWritingTo(alsaConfigPath, "|cat >> '" + audioPath + "'");
}

void UseFifoDevice(const std::string& alsaConfigPath, const std::string& fifoPath)
{
    // The pipe must be there before a device is opened on that path.
    mkfifo(fifoPath.c_str(), 0600);
    UseDeviceWritingTo(alsaConfigPath, fifoPath);
}

long FileSize(const std::string& path)
{
    struct stat info {
    };
    // A file not yet created counts as empty, so waiting can begin before the first phrase is
    // written.
    return stat(path.c_str(), &info) == 0 ? long(info.st_size) : 0;
}

std::vector<std::int16_t> ReadSamples(const std::string& path, long fromByte)
{
    std::ifstream file(path, std::ios::binary);
    file.seekg(fromByte);
    std::vector<std::int16_t> samples;
    std::int16_t s = 0;
    // Samples are taken in the machine's byte order, so `fromByte` should be even. An odd last
    // byte is dropped: 7 bytes read from byte 2 give two samples.
    while (file.read(reinterpret_cast<char*>(&s), sizeof s))
        samples.push_back(s);
    return samples;
}

void WaitForStill(const std::string& path, int stillMs, int limitMs)
{
    using namespace std::chrono;
    const auto limit = steady_clock::now() + milliseconds(limitMs);
    long last = FileSize(path);
    auto still = steady_clock::now();
    // Stillness is counted from the call, so a file that never changes ends the wait after
    // `stillMs`. The caller isn't told which of the two limits was reached.
    while (steady_clock::now() < limit && steady_clock::now() - still < milliseconds(stillMs)) {
        std::this_thread::sleep_for(milliseconds(20));
        const long now = FileSize(path);
        if (now != last) {
            last = now;
            still = steady_clock::now();
        }
    }
}

bool WaitForPhrase(const std::string& path, long size, int limitMs)
{
    using namespace std::chrono;
    const auto limit = steady_clock::now() + milliseconds(limitMs);
    long last = FileSize(path);
    auto still = steady_clock::now();
    while (steady_clock::now() < limit) {
        std::this_thread::sleep_for(milliseconds(20));
        const long now = FileSize(path);
        if (now != last) {
            last = now;
            // Each growth restarts the 400 ms of quiet. With `size` 1000, a file that reaches 5000
            // bytes after 200 ms and stops gives true shortly after 600 ms, so `limitMs` must
            // cover the phrase and the quiet after it.
            still = steady_clock::now();
        } else if (now > size && steady_clock::now() - still > milliseconds(400)) {
            return true;
        }
    }
    // Also reached when the file did grow but had not been still long enough by the limit.
    return false;
}

#endif

} // namespace testing
