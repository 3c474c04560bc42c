// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "govcapi/espeak_library.h"

namespace govcapi
{

// espeak-ng is linked in: nothing is opened, nothing is released.
void EspeakLibrary::Closer::operator()(void*) const {}

EspeakLibrary::EspeakLibrary()
    : initialize(&::espeak_Initialize), setVoiceByName(&::espeak_SetVoiceByName),
      setSynthCallback(&::espeak_SetSynthCallback), synth(&::espeak_Synth),
      textToPhonemes(&::espeak_TextToPhonemes), setParameter(&::espeak_SetParameter),
      getParameter(&::espeak_GetParameter), complete_(true)
{
}

} // namespace govcapi
