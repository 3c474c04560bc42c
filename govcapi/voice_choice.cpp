// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "govcapi/voice_tuning.h"

namespace govcapi
{

// Chosen with bench/speech/tone_meter over every text the board speaks: a
// woman's voice, higher, slower and with wider tone contours than
// espeak-ng's default (docs/speech-library.md, "The voice"). A male voice
// with this range falls below where espeak-ng stays periodic.
const VoiceTuning& ChosenTuning()
{
    static constexpr VoiceTuning tuning{"f3", 140, 65, 100};
    return tuning;
}

} // namespace govcapi
