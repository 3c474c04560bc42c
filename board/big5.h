// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/board_types.h"

#include <QString>

// Qt's Unicode strings as the board's Big5 texts and back (big5/big5.h).
Text ToBig5(const QString& text);
QString FromBig5(const Text& text);

// A UTF-8 literal of the board's own as a Big5 text.
inline Text Big5Literal(const char* utf8)
{
    return ToBig5(QString::fromUtf8(utf8));
}
