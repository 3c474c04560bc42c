// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The voice at espeak-ng's defaults, linked in place of the library's own
// tuning: the tone meter's "before".
#include "govcapi/voice_tuning.h"

namespace govcapi
{

const VoiceTuning& ChosenTuning()
{
    static constexpr VoiceTuning defaults{"", -1, -1, -1};
    return defaults;
}

} // namespace govcapi
