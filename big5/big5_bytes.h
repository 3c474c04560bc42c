// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

// The shapes of Big5 (code page 950) bytes, and the one rule the board and
// the speech library follow for bytes that are no character.
namespace Big5Bytes
{

constexpr bool IsLead(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

constexpr bool IsTrail(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

// How many bytes to skip at `at` (with `left` bytes from there on) when the
// converter refuses them: a whole pair when it is shaped like a Big5
// character, so that its trail byte is not read as ASCII; else the one byte.
constexpr std::size_t RefusedLength(const char* at, std::size_t left)
{
    const auto lead = static_cast<unsigned char>(at[0]);
    if (left >= 2 && IsLead(lead) && IsTrail(static_cast<unsigned char>(at[1])))
        return 2;
    return 1;
}

} // namespace Big5Bytes
