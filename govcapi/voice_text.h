// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace govcapi
{

// The longest Big5 text that is spoken (some minutes of speech); bytes past it
// are dropped, so no caller can hand the voice an unbounded job.
inline constexpr std::size_t MaxBig5Bytes = 4096;

// Rewrites the few characters the Mandarin voice misreads as pinyin with its
// tone, which that voice reads as Mandarin.
std::string PrepareForVoice(std::string_view utf8);

} // namespace govcapi
