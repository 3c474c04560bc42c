// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace govcapi
{

class EspeakLibrary;

// The folder of espeak-ng's voice data, as a path espeak-ng can open (it
// opens its files through narrow paths); empty when there is none.
std::string EspeakDataPath(const EspeakLibrary& espeak);

} // namespace govcapi
