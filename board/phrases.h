// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/board_types.h"

// Every text the board speaks or shows, besides the colour names the palette
// holds, as Big5 texts.
enum class Phrase {
    Ten,          // 十, in the numbers ten to ninety-nine
    Turn,         // 變, said before the colour a shape turns to
    ChangeColors, // 改變顏色
    BackToStart,  // 回到原來的樣子, said by Arrange and shown on BtnInitialize
    AllOneColor,  // 全部變一個顏色, shown on BtnChangeColor
    Circle,       // 圓形
    RoundSquare,  // 圓角方形
    Square,       // 正方形
    Welcome,      // the sentence said when the board is shown
    InputMethod,  // the name of the input method the board looks for, never said
};

const Text& PhraseText(Phrase phrase);

// How many shapes the board has, and so the highest number it says.
constexpr int BoardShapeCount = 10;

// The Chinese reading of `n` (0 to 99) as the board says it: digits, with 十
// for the tens.
Text NumberPhrase(int n);
