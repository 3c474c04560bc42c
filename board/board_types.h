// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QColor>
#include <cstdint>

// A colour as the board stores it: 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

// Shape kinds, numbered as the platform's shape enumeration numbers them (the board uses
// square, rounded square and circle).
enum class TShapeType {
    stRectangle = 0,
    stSquare = 1,
    stRoundRect = 2,
    stRoundSquare = 3,
    stEllipse = 4,
    stCircle = 5,
};

// Every text the board shows or speaks is a Big5 (code page 950) byte string.
using Text = QByteArray;

constexpr TColor RgbToTColor(int red, int green, int blue)
{
    return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 |
           static_cast<TColor>(blue) << 16;
}

inline QColor ToQColor(TColor c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
