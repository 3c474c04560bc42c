// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// Big5 (code page 950), the encoding of every text the board shows and
// speaks, in both directions, by the platform's own converter (iconv's CP950,
// Windows' code page 950). The board and the voice library both convert
// through here.
namespace big5
{

// Big5 bytes as UTF-8. A byte pair that is no Big5 character and a stray byte
// are skipped by the rule of big5_bytes.h; a character cut off at the end is
// dropped.
std::string ToUtf8(std::string_view big5);

// UTF-8 as Big5 bytes. A character Big5 cannot hold is dropped (on Windows the
// code page's default character stands in its place, as the system converts).
std::string FromUtf8(std::string_view utf8);

} // namespace big5
