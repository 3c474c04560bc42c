// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace govcapi
{

// Rewrites the few characters the Mandarin voice misreads as pinyin with its
// tone, which that voice reads as Mandarin.
std::string PrepareForVoice(std::string_view utf8);

} // namespace govcapi
