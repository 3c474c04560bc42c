// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/board_types.h"

#include <QString>
#include <vector>

// A text the board says, as a person recording it sees it.
struct SpokenText {
    Text big5;
    QString characters;
    // Tone-numbered pinyin, syllables apart; Latin words as they are.
    QString pinyin;
    // A file name a person can tell the text by: the pinyin, joined by '-'.
    QString fileName;
};

// Every text the board can say, from the tables it says them from: the
// numbers of its shapes, the colour names, "變" and the colour a shape turns
// to, the big buttons' texts, the shape kinds and the welcome.
std::vector<SpokenText> SpokenTexts();
