// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/shared_library.h"

#include <QByteArray>
#include <string>
#include <vector>

// The voice library's two entries take the platform's standard calling
// convention for exported functions.
#if defined(_WIN32) && !defined(_WIN64)
using TStopSpeech = void(__stdcall*)();
using TSpeechText = void(__stdcall*)(const char* big5Text);
#else
using TStopSpeech = void (*)();
using TSpeechText = void (*)(const char* big5Text);
#endif

// The two fixed places a voice library is looked for, in order: the speech
// product's own folder, then the board program's own folder.
std::vector<std::string> DefaultVoicePlaces();

// The board's binding to a voice library. Either both entries are bound and
// the library is held, or nothing is and the board is silent.
class SpeechBinding
{
public:
    // Tries each place in order: a file that exists is loaded by its full
    // path; the first library that loads and exports both entries is kept.
    // One that lacks either is released at once and the next place tried, so
    // a foreign library in the speech product's folder cannot silence the
    // board's own. The speech product's own place is passed over while
    // anyone but root and the user could change it.
    void Load(const std::vector<std::string>& places);
    // Stops whatever is being spoken, then speaks `text`; nothing without a library.
    void Speak(const QByteArray& text) const;
    // Stops speech; nothing without a library.
    void Stop() const;
    // Stops speech and releases the library.
    void Unload();

    bool present() const { return bool(VoiceLib); }
    // The place the held library was loaded from; empty without one.
    const std::string& place() const { return place_; }

private:
    // Keeps `library`, loaded from `place`, when it exports both entries.
    void Bind(SharedLibrary library, const std::string& place);
    void Release();

    SharedLibrary VoiceLib;
    TStopSpeech StopSpeech = nullptr;
    TSpeechText SpeechText = nullptr;
    std::string place_;
};
