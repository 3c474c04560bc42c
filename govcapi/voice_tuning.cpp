// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "govcapi/voice_tuning.h"

#include "govcapi/espeak_library.h"
#include "govcapi/espeak_session.h"

namespace govcapi
{

std::string SelectTunedVoice(const EspeakLibrary& espeak, const VoiceTuning& tuning)
{
    std::string selected;
    // The order of MandarinVoices is the order of preference: the first name espeak-ng accepts
    // ends the search.
    for (const char* name : MandarinVoices) {
        // espeak-ng passes over a variant it cannot load and keeps the voice.
        const std::string withVariant =
            tuning.variant && *tuning.variant ? std::string(name) + '+' + tuning.variant : name;
        if (espeak.setVoiceByName(withVariant.c_str()) == EE_OK) {
            selected = withVariant;
            break;
        }
    }
    // With no Mandarin voice the parameters stay untouched, and the empty name tells the caller.
    if (selected.empty())
        return selected;
    const std::pair<espeak_PARAMETER, int> parameters[] = {
        {espeakRATE, tuning.rate}, {espeakPITCH, tuning.pitch}, {espeakRANGE, tuning.range}};
    // The final 0 makes each value absolute, not an offset from the current one. Zero is a real
    // setting here; only negative values are skipped.
    for (const auto& [parameter, value] : parameters) {
        if (value >= 0)
            espeak.setParameter(parameter, value, 0);
    }
    return selected;
}

} // namespace govcapi
