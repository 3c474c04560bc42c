// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The two entries the board calls, from its GUI thread. They only hand the
// text to the speaker's worker and return; nothing may throw across them.

#include "govcapi/audio_output.h"
#include "govcapi/library_lifetime.h"
#include "govcapi/speaker.h"
#include "govcapi/voice_text.h"

#include <cstring>

namespace
{

constexpr std::chrono::milliseconds EngineHoldBack(200);
constexpr std::chrono::milliseconds KeepDeviceOpen(3000);

using Voice = govcapi::LibraryVoice<govcapi::Speaker>;

govcapi::Speaker* TheSpeaker()
{
    if (Voice::gone())
        return nullptr;
    // Made on the first call, so loading the library costs the board nothing.
    // The board's first call comes while it builds its window; its first
    // frame is out well within the engine's hold-back, and the welcome is
    // heard a moment later.
    static Voice voice(govcapi::MakeDeviceOutput(), EngineHoldBack, KeepDeviceOpen);
    return voice.get();
}

} // namespace

GOVCAPI_ENTRY void GOVCAPI_CALL GOIME_stopSpeech(void)
{
    try {
        if (govcapi::Speaker* speaker = TheSpeaker())
            speaker->Stop();
    } catch (...) {
    }
}

GOVCAPI_ENTRY void GOVCAPI_CALL GOIME_speechText(const char* big5Text)
{
    if (!big5Text || !*big5Text)
        return;
    try {
        if (govcapi::Speaker* speaker = TheSpeaker())
            speaker->Say(std::string(big5Text, strnlen(big5Text, govcapi::MaxBig5Bytes)));
    } catch (...) {
    }
}
