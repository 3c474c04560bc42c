// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/board_types.h"

#include <array>

constexpr int PaletteSize = 11;

// The eleven colours the board knows, in the order their keys and swatches use.
constexpr std::array<TColor, PaletteSize> Colors = {
    0x000000FF, // red
    0x0000C0FF, // orange
    0x0000FFFF, // yellow
    0x0000FF00, // green
    0x00FFFF00, // cyan
    0x00FF0000, // blue
    0x00FF00C0, // purple
    0x00FF00FF, // pink
    0x00FFFFFF, // white
    0x00C0C0C0, // grey
    0x00000000, // black
};

// Spoken names of Colors, entry by entry, as Big5 texts.
extern const std::array<Text, PaletteSize> ColorNames;

// The name of a palette colour, or an empty text for any other value.
Text ColorName(TColor c);
