// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers shared by the voice library's tests.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testing
{

// UTF-8 to Big5 (code page 950), as the board hands its texts over.
std::string ToBig5(std::string_view utf8);

// Every text the board speaks, with the Mandarin it must be read as: pinyin
// syllables with tone numbers (5 is the neutral tone); "*" stands for a
// Latin word, which the voice may read as it reads Latin.
struct BoardText {
    const char* utf8;
    const char* pinyin;
};
extern const std::vector<BoardText> BoardTexts;

// The phonemes of each of BoardTexts (board_phonemes.cpp).
extern const std::vector<const char*> BoardPhonemes;

inline constexpr const char* Welcome = "歡迎使用『Tessivar』提供的『Pindoro』教學";

// Texts whose audio is checked, with the length a reading of each may have.
struct AudibleText {
    const char* name;
    const char* utf8;
    double minSeconds;
    double maxSeconds;
};
inline constexpr std::array<AudibleText, 2> AudibleTexts{{
    {"十3", "十3", 0.3, 2.0},
    {"welcome", Welcome, 2.0, 9.0},
}};

// Empty when the samples are loud enough and as long as `text` may be read;
// otherwise what is wrong with them.
std::string AudibleProblem(const std::vector<std::int16_t>& samples, int sampleRate,
                           const AudibleText& text);

// Fields of /proc/self/status.
int ThreadCount();
long ResidentKiB();

// CPU time of every thread of this process but the calling one, in seconds.
double OtherThreadsCpu();

// Whether this process runs under valgrind, which slows it down many times.
bool UnderValgrind();

// Whether resident memory can show a leak: under AddressSanitizer or valgrind
// freed blocks are held back for a while, and their leak checks do the job.
bool ResidentMemoryTellsLeaks();

// Root mean square of 16-bit samples.
double Rms(const std::vector<std::int16_t>& samples);

// The shipped voice library, loaded by its full path as the board does.
class VoiceLibrary
{
public:
    explicit VoiceLibrary(const char* path);
    ~VoiceLibrary();
    VoiceLibrary(const VoiceLibrary&) = delete;
    VoiceLibrary& operator=(const VoiceLibrary&) = delete;

    bool loaded() const { return stop_ && say_; }
    void Stop() const { stop_(); }
    void Say(const std::string& big5) const { say_(big5.c_str()); }
    // Returns dlclose's result; the entries are gone afterwards.
    int Unload();

private:
    void* handle_ = nullptr;
    void (*stop_)() = nullptr;
    void (*say_)(const char*) = nullptr;
};

// Points ALSA's default device at a raw file written over the null device
// (appending, one file for all phrases); to be called before the library
// first opens a device.
void UseFileDevice(const std::string& alsaConfigPath, const std::string& audioPath);
// The same into a named pipe made at `fifoPath`, which the caller reads: the
// samples come as the device takes them.
void UseFifoDevice(const std::string& alsaConfigPath, const std::string& fifoPath);

// The 16-bit samples in a raw audio file, from `fromByte` on.
std::vector<std::int16_t> ReadSamples(const std::string& path, long fromByte = 0);
long FileSize(const std::string& path);

// Waits until the file has grown past `size` and then kept still for a while
// (the phrase ended); false when it never grew within `limitMs`.
bool WaitForPhrase(const std::string& path, long size, int limitMs);

// Waits until the file has kept still for `stillMs`, at most `limitMs`. The
// file device plays nothing out in real time: a phrase can be written seconds
// ahead of a stop and reach the file only after it.
void WaitForStill(const std::string& path, int stillMs, int limitMs);

} // namespace testing
