// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in voice library for the tests: it speaks nothing and records every
// call, in memory (read through RecordedCalls) and, when the environment names
// a file in PINDORO_TEST_VOICE_LOG, appended to that file as it happens.
// PINDORO_TEST_VOICE_CALL_MS makes every call take that many milliseconds,
// as a loaded machine or a faulty outside library may; "@<file>" takes them
// from that file at each call, none while it does not exist.
//
// One line per call: "stop", or "text" followed by the bytes of the text in
// hex ("text acf5a6e2" for 紅色, "text" alone for an empty text).
//
// ThrowOnNextCall arms a fault: the next call of one entry throws, so that a
// test sees an exception raised inside the board's own handlers.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#if defined(_WIN32)
#define RECORDER_EXPORT extern "C" __declspec(dllexport)
#else
#define RECORDER_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The board calls the two entries with the platform's standard calling
// convention: __stdcall on 32-bit Windows, where the build exports them under
// their plain names (GOIME_stopSpeech, not GOIME_stopSpeech@0).
#if defined(_WIN32) && !defined(_WIN64)
#define RECORDER_ENTRY __stdcall
#else
#define RECORDER_ENTRY
#endif

namespace
{

std::string& Calls()
{
    static std::string calls;
    return calls;
}

long CallMs()
{
    const char* ms = std::getenv("PINDORO_TEST_VOICE_CALL_MS");
    if (!ms || *ms != '@')
        return ms ? std::atol(ms) : 0;
    long fromFile = 0;
    if (FILE* file = std::fopen(ms + 1, "r")) {
        if (std::fscanf(file, "%ld", &fromFile) != 1)
            fromFile = 0;
        std::fclose(file);
    }
    return fromFile;
}

void TakeTime()
{
    if (const long ms = CallMs(); ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Record(const std::string& line)
{
    TakeTime();
    Calls() += line;
    Calls() += '\n';
    if (const char* path = std::getenv("PINDORO_TEST_VOICE_LOG")) {
        if (FILE* log = std::fopen(path, "a")) {
            std::fputs(line.c_str(), log);
            std::fputc('\n', log);
            std::fclose(log);
        }
    }
}

struct ArmedFault {
    std::string entry; // "stop" or "text"; empty while none is armed
    std::string message;
};

ArmedFault& Fault()
{
    static ArmedFault fault;
    return fault;
}

void ThrowIfArmed(const char* entry)
{
    if (Fault().entry != entry)
        return;
    Fault().entry.clear();
    throw std::runtime_error(Fault().message);
}

[[maybe_unused]] std::string Hex(const char* text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        hex += digits[*p >> 4];
        hex += digits[*p & 15];
    }
    return hex;
}

} // namespace

#ifndef RECORDER_WITHOUT_STOP
RECORDER_EXPORT void RECORDER_ENTRY GOIME_stopSpeech()
{
    Record("stop");
    ThrowIfArmed("stop");
}
#endif

#ifndef RECORDER_WITHOUT_TEXT
RECORDER_EXPORT void RECORDER_ENTRY GOIME_speechText(const char* text)
{
    Record(text ? (std::string(*text ? "text " : "text") + Hex(text)) : std::string("null"));
    ThrowIfArmed("text");
}
#endif

RECORDER_EXPORT const char* RecordedCalls()
{
    return Calls().c_str();
}

RECORDER_EXPORT void ClearRecordedCalls()
{
    Calls().clear();
}

RECORDER_EXPORT void ThrowOnNextCall(const char* entry, const char* message)
{
    Fault() = {entry, message};
}
