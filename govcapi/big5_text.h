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

// Converts Big5 (code page 950) bytes to UTF-8. A byte pair that is no Big5
// character, a stray byte and a character cut off at the end are skipped.
std::string Big5ToUtf8(std::string_view big5);

} // namespace govcapi
