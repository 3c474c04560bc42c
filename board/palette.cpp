// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/palette.h"

#include "big5/big5_qt.h"

namespace
{

// Turns the colour names into Big5 once, in the order of Colors, so that an index into one table
// fits the other.
std::array<Text, PaletteSize> BuildColorNames()
{
    constexpr std::array<const char*, PaletteSize> names = {
        "紅色", "橙色", "黃色", "綠色", "青色", "藍色", "紫色", "粉紅色", "白色", "灰色", "黑色",
    };
    std::array<Text, PaletteSize> texts;
    for (int i = 0; i < PaletteSize; ++i)
        texts[i] = Big5Literal(names[i]);
    return texts;
}

} // namespace

// Filled during static initialization, so an initializer in another source file must not count on
// it.
const std::array<Text, PaletteSize> ColorNames = BuildColorNames();

Text ColorName(TColor c)
{
    for (int i = 0; i < PaletteSize; ++i) {
        if (Colors[i] == c)
            return ColorNames[i];
    }
    return {};
}
