// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <espeak-ng/speak_lib.h>
#include <memory>

namespace govcapi
{

// espeak-ng's entries. On Linux, libespeak-ng is opened with dlopen by
// whoever makes the engine (the speaker's worker), so that loading govcapi.so
// maps none of espeak-ng's audio libraries on the loading thread; the handle
// is released with this object, the code stays mapped (RTLD_NODELETE), since
// espeak-ng's own thread lives on for the rest of the process. On Windows,
// espeak-ng is linked into govcapi.dll and the entries are its own.
class EspeakLibrary
{
public:
    EspeakLibrary();
    EspeakLibrary(const EspeakLibrary&) = delete;
    EspeakLibrary& operator=(const EspeakLibrary&) = delete;

    // False when the library or one of its entries is missing.
    bool ok() const { return complete_; }

    decltype(&::espeak_Initialize) initialize = nullptr;
    decltype(&::espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&::espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&::espeak_Synth) synth = nullptr;
    decltype(&::espeak_TextToPhonemes) textToPhonemes = nullptr;
    decltype(&::espeak_SetParameter) setParameter = nullptr;
    decltype(&::espeak_GetParameter) getParameter = nullptr;

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, Closer> handle_;
    bool complete_ = false;
};

// Linux: the file opened, beside govcapi.so, else the system's by this name.
inline constexpr const char* EspeakLibraryName = "libespeak-ng.so.1";

} // namespace govcapi
