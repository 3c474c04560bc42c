// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "key_table.h"

#include <QMetaEnum>
#include <array>

namespace
{

// XKB key codes of the main row, 1 to 0, and of the keypad digits 0 to 9.
constexpr quint32 MainRowFirst = 10;
// Indexed by the digit itself: entry 0 is 90 for keypad 0 and entry 7 is 79 for keypad 7.
// ShiftedMainRow below starts at the 1 key instead.
constexpr std::array<quint32, 10> KeypadScanCodes = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};
// What the main row gives with Shift on a US layout, 1 to 0.
constexpr std::array<int, 10> ShiftedMainRow = {
    Qt::Key_Exclam,    Qt::Key_At,          Qt::Key_NumberSign, Qt::Key_Dollar,
    Qt::Key_Percent,   Qt::Key_AsciiCircum, Qt::Key_Ampersand,  Qt::Key_Asterisk,
    Qt::Key_ParenLeft, Qt::Key_ParenRight,
};
constexpr std::array<Qt::KeyboardModifier, 5> ModifierFlags = {
    Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier, Qt::KeypadModifier,
};

bool IsKeypad(const KeyStroke& s)
{
    return s.modifiers & Qt::KeypadModifier;
}

} // namespace

// Builds the plain keys first, then crosses each with all 32 modifier sets, so one key's strokes
// lie next to each other.
std::vector<KeyStroke> AllKeyStrokes()
{
    std::vector<KeyStroke> keys;
    const QMetaEnum codes = QMetaEnum::fromType<Qt::Key>();
    // Enumerators sharing a value each get an entry, so key codes can repeat.
    for (int i = 0; i < codes.keyCount(); ++i)
        keys.push_back({codes.value(i), 0, {}});
    for (int n = 0; n < 10; ++n) {
        const quint32 scan = MainRowFirst + quint32(n);
        // The 0 key ends the row: n = 0 gives digit 1 at scan code 10, n = 9 gives digit 0 at 19.
        const int digit = (n + 1) % 10;
        keys.push_back({Qt::Key_0 + digit, scan, {}});
        keys.push_back({ShiftedMainRow[n], scan, {}});
        keys.push_back({Qt::Key_0 + n, KeypadScanCodes[n], Qt::KeypadModifier});
    }

    std::vector<KeyStroke> strokes;
    for (const KeyStroke& key : keys) {
        // Each bit of combo picks one flag: 5 is Shift with Alt. Keypad digits already carry the
        // keypad flag, so their sets with and without bit 4 come out equal.
        for (unsigned combo = 0; combo < (1u << ModifierFlags.size()); ++combo) {
            KeyStroke stroke = key;
            for (std::size_t bit = 0; bit < ModifierFlags.size(); ++bit) {
                if (combo & (1u << bit))
                    stroke.modifiers |= ModifierFlags[bit];
            }
            strokes.push_back(stroke);
        }
    }
    return strokes;
}

// The scan code wins over the key: 11 with Key_At asks for 2. Only outside 10 to 19 does the key
// decide.
std::optional<int> AskedCount(const KeyStroke& s)
{
    if (IsKeypad(s))
        return std::nullopt;
    int digit = -1;
    if (s.scanCode >= MainRowFirst && s.scanCode < MainRowFirst + 10)
        digit = int(s.scanCode - MainRowFirst + 1) % 10;
    else if (s.key >= Qt::Key_0 && s.key <= Qt::Key_9)
        digit = s.key - Qt::Key_0;
    if (digit < 0)
        return std::nullopt;
    return digit == 0 ? 10 : digit;
}

// Further modifiers beside Alt don't matter, except the keypad flag.
bool IsCloseStroke(const KeyStroke& s)
{
    return s.key == Qt::Key_F4 && (s.modifiers & Qt::AltModifier) && !IsKeypad(s);
}

bool IsArrangeStroke(const KeyStroke& s)
{
    return (s.key == Qt::Key_I || s.key == Qt::Key_F1) && !IsKeypad(s);
}
