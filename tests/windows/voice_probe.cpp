// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Drives a voice library as the board does (LoadLibraryW, the two entries by
// name) through a script of steps, watching the raw capture file that ALSA's
// file plug-in writes under Wine. One line of output a step:
//   voice_probe.exe LIBRARY|none CAPTURE STEP...
// Steps:
//   say:HEX        speaks the Big5 bytes HEX          -> "call <µs on this thread>"
//   stop           stops speech                        -> "call <µs>"
//   sound          waits for the first sample past the mark louder than a
//                  whisper                             -> "sound <ms since the last call> <byte>"
//   mark           the capture's size                  -> "mark <bytes>"
//   still:MS       waits until the capture kept still for MS ms
//                                                      -> "still <bytes>"
//   sleep:MS       waits MS ms
//   unload         FreeLibrary                         -> "unload <result>"
//   exit           ExitProcess(0), whatever is playing
//   lock:PATH      opens the file PATH (a Windows path) sharing nothing, as
//                  another program may, and keeps it open -> "lock <1|0>"
// The floor, a plain waveOut client that keeps its device open:
//   floor-open     opens the device (22050 Hz mono 16-bit)
//   floor-play:MS  queues MS ms of a tone in one block  -> "call <µs>"
//   floor-file:RAW queues the 16-bit samples of the raw file RAW (a Windows
//                  path) in one block                  -> "call <µs>"
//   floor-stop     waveOutReset                        -> "call <µs>"
// Exit code 0 when the script ran to its end, 2 when a wait ran out.

#include <windows.h>

#include <mmsystem.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace
{

using Say = void(__stdcall*)(const char*);
using Stop = void(__stdcall*)();

// The loudest a sample of silence (or Wine's rounding of it) may be.
constexpr int Whisper = 64;
constexpr DWORD WaitLimitMs = 30000;

double Now()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / frequency;
}

std::wstring Wide(const std::string& utf8)
{
    std::wstring out(utf8.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), int(out.size()));
    out.resize(n > 0 ? std::size_t(n - 1) : 0);
    return out;
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return bytes;
}

class Capture
{
public:
    explicit Capture(std::wstring path) : path_(std::move(path)) {}

    long long Size() const
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &data))
            return 0;
        return (long long)(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    }

    // The byte of the first loud sample at or past `from`, or -1.
    long long FirstLoud(long long from) const
    {
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return -1;
        LARGE_INTEGER at;
        at.QuadPart = from & ~1LL;
        SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
        std::vector<std::int16_t> samples(8192);
        long long found = -1;
        long long position = at.QuadPart;
        DWORD got = 0;
        while (found < 0 &&
               ReadFile(file, samples.data(), DWORD(samples.size() * 2), &got, nullptr) &&
               got >= 2) {
            for (DWORD i = 0; i < got / 2; ++i) {
                if (std::abs(int(samples[i])) > Whisper) {
                    found = position + 2 * i;
                    break;
                }
            }
            position += got & ~1u;
        }
        CloseHandle(file);
        return found;
    }

private:
    std::wstring path_;
};

std::string Utf8(const wchar_t* wide)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? std::size_t(n) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

// The floor: nothing between the call and the device but waveOut itself.
class Floor
{
public:
    bool Open()
    {
        WAVEFORMATEX format{};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = Rate;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        format.nAvgBytesPerSec = Rate * 2;
        return waveOutOpen(&device_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR;
    }

    // Each call queues a block of its own; blocks are kept until the exit.
    bool Play(int milliseconds)
    {
        std::vector<std::int16_t> tone(std::size_t(Rate) * milliseconds / 1000);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = std::int16_t(8000 * std::sin(2 * 3.14159265 * 440 * double(i) / Rate));
        return Queue(std::move(tone));
    }

    bool PlayFile(const std::wstring& path)
    {
        std::vector<std::int16_t> samples;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        LARGE_INTEGER size{};
        GetFileSizeEx(file, &size);
        samples.resize(std::size_t(size.QuadPart / 2));
        DWORD got = 0;
        const bool read = ReadFile(file, samples.data(), DWORD(samples.size() * 2), &got, nullptr);
        CloseHandle(file);
        return read && Queue(std::move(samples));
    }

    void Stop() { waveOutReset(device_); }

private:
    bool Queue(std::vector<std::int16_t> samples)
    {
        blocks_.push_back(std::move(samples));
        const std::vector<std::int16_t>& queued = blocks_.back();
        headers_.emplace_back();
        WAVEHDR& header = headers_.back();
        header.lpData = reinterpret_cast<LPSTR>(const_cast<std::int16_t*>(queued.data()));
        header.dwBufferLength = DWORD(queued.size() * 2);
        return waveOutPrepareHeader(device_, &header, sizeof header) == MMSYSERR_NOERROR &&
               waveOutWrite(device_, &header, sizeof header) == MMSYSERR_NOERROR;
    }

    static constexpr DWORD Rate = 22050;
    HWAVEOUT device_ = nullptr;
    std::vector<std::vector<std::int16_t>> blocks_;
    // Never moved once queued: a list would do, a deque keeps addresses too.
    std::deque<WAVEHDR> headers_;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: voice_probe.exe LIBRARY CAPTURE STEP...\n");
        return 64;
    }
    // "none": the floor alone, no library.
    const bool none = std::wstring(argv[1]) == L"none";
    HMODULE library = none ? nullptr : LoadLibraryW(argv[1]);
    if (!none && !library) {
        std::printf("load failed %lu\n", GetLastError());
        return 3;
    }
    const auto say = reinterpret_cast<Say>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "GOIME_speechText")));
    const auto stop = reinterpret_cast<Stop>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "GOIME_stopSpeech")));
    if (!none && (!say || !stop)) {
        std::printf("entries missing\n");
        return 3;
    }
    const Capture capture(argv[2]);
    long long mark = 0;
    Floor floor;
    double lastCall = Now();
    for (int i = 3; i < argc; ++i) {
        const std::string step = Utf8(argv[i]);
        const std::string argument = step.substr(step.find(':') + 1);
        if ((step.rfind("say:", 0) == 0 || step == "stop") && !none) {
            const std::string text = step == "stop" ? std::string() : FromHex(argument);
            const double start = Now();
            if (step == "stop")
                stop();
            else
                say(text.c_str());
            lastCall = Now();
            std::printf("call %.1f\n", (lastCall - start) * 1e6);
        } else if (step == "floor-open") {
            if (!floor.Open()) {
                std::printf("floor none\n");
                return 2;
            }
        } else if (step.rfind("floor-play:", 0) == 0 || step.rfind("floor-file:", 0) == 0 ||
                   step == "floor-stop") {
            const double start = Now();
            if (step == "floor-stop")
                floor.Stop();
            else if (step.rfind("floor-file:", 0) == 0 ? !floor.PlayFile(Wide(argument))
                                                       : !floor.Play(std::atoi(argument.c_str())))
                return 2;
            lastCall = Now();
            std::printf("call %.1f\n", (lastCall - start) * 1e6);
        } else if (step == "mark") {
            mark = capture.Size();
            std::printf("mark %lld\n", mark);
        } else if (step == "sound") {
            const double limit = Now() + WaitLimitMs / 1000.0;
            long long loud = -1;
            while ((loud = capture.FirstLoud(mark)) < 0 && Now() < limit)
                Sleep(1);
            if (loud < 0) {
                std::printf("sound none\n");
                return 2;
            }
            std::printf("sound %.1f %lld\n", (Now() - lastCall) * 1e3, loud);
        } else if (step.rfind("still:", 0) == 0) {
            const double stillFor = std::atoi(argument.c_str()) / 1000.0;
            const double limit = Now() + WaitLimitMs / 1000.0;
            long long size = capture.Size();
            double since = Now();
            while (Now() - since < stillFor) {
                if (Now() > limit) {
                    std::printf("still never\n");
                    return 2;
                }
                Sleep(5);
                const long long now = capture.Size();
                if (now != size) {
                    size = now;
                    since = Now();
                }
            }
            std::printf("still %lld\n", size);
        } else if (step.rfind("sleep:", 0) == 0) {
            Sleep(DWORD(std::atoi(argument.c_str())));
        } else if (step == "unload") {
            std::printf("unload %d\n", FreeLibrary(library) ? 1 : 0);
        } else if (step.rfind("lock:", 0) == 0) {
            const HANDLE file = CreateFileW(Wide(argument).c_str(), GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr);
            // Held until the process ends.
            std::printf("lock %d\n", file != INVALID_HANDLE_VALUE ? 1 : 0);
        } else if (step == "exit") {
            std::fflush(stdout);
            ExitProcess(0);
        } else {
            std::fprintf(stderr, "unknown step %s\n", step.c_str());
            return 64;
        }
        std::fflush(stdout);
    }
    return 0;
}
