// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace govcapi
{

class EspeakLibrary;

// How the Mandarin voice is set up for a small child: a variant of the voice
// and espeak-ng's speech parameters. A negative value leaves espeak-ng's own.
struct VoiceTuning {
    const char* variant; // espeak-ng's voice variant ("f3"), or empty
    int rate;            // words a minute; espeak-ng reads each Han character as a word
    int pitch;           // 0-100, the voice's base pitch
    int range;           // 0-100, how far the pitch moves
};

// The tuning the library speaks with (voice_choice.cpp).
const VoiceTuning& ChosenTuning();

// Selects the first of MandarinVoices espeak-ng has, with the tuning's
// variant, and sets the tuning's parameters. Returns the voice's name as
// selected ("cmn-latn-pinyin+f3"), empty when there is no Mandarin voice.
std::string SelectTunedVoice(const EspeakLibrary& espeak, const VoiceTuning& tuning);

} // namespace govcapi
