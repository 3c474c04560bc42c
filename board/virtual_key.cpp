// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/virtual_key.h"

#include "platform/key_layout.h"

#include <QKeyEvent>
#include <string>

namespace
{

// The digit of the main keyboard row a set-1 scan code stands for, or -1:
// 1 to 9 are 0x02 to 0x0A, 0 is 0x0B.
int MainRowDigit(unsigned scanCode)
{
    constexpr unsigned first = 0x02;
    if (scanCode < first || scanCode > first + 9)
        return -1;
    return int((scanCode - first + 1) % 10);
}

// The letter the US layout gives the key with a set-1 scan code, or 0.
int UsLetter(unsigned scanCode)
{
    struct Row {
        unsigned first;
        const char* letters;
    };
    constexpr Row rows[] = {{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};
    for (const Row& row : rows) {
        const auto length = unsigned(std::char_traits<char>::length(row.letters));
        if (scanCode >= row.first && scanCode < row.first + length)
            return row.letters[scanCode - row.first];
    }
    return 0;
}

// A letter of a script other than Latin: Cyrillic, Greek, Hebrew and the like.
bool NonLatinLetter(int key)
{
    if (key <= 0 || key > 0x10FFFF) // Qt's own key codes lie above every character
        return false;
    const auto c = char32_t(key);
    return QChar::isLetter(c) && QChar::script(c) != QChar::Script_Latin;
}

// A Latin letter beyond A to Z, such as the İ that Shift gives the Turkish i key.
bool OtherLatinLetter(int key)
{
    if (key < 0x80 || key > 0x10FFFF)
        return false;
    const auto c = char32_t(key);
    return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin;
}

// The key as the layout names it. With AltGr held a letter key gives another
// character (AltGr+R gives ® on some layouts, æ for A on others), yet it is
// still the letter key: it is named by what it gives without AltGr.
int LayoutKey(const QKeyEvent& event)
{
    // Shift too: the Turkish i key gives İ with it, a letter the board has
    // no key for, where the key itself is I.
    if (AltGrHeld(event) || OtherLatinLetter(event.key())) {
        if (const char32_t unmodified = UnmodifiedKeyCharacter(event))
            return int(QChar::toUpper(unmodified)); // Qt's key codes for characters
    }
    return event.key();
}

} // namespace

int VirtualKeyCode(const QKeyEvent& event)
{
    const int key = LayoutKey(event);
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VirtualKeys::Numpad0 + (key - Qt::Key_0);
        return 0;
    }
    const int digit = MainRowDigit(Set1ScanCode(event));
    if (digit >= 0)
        return VirtualKeys::Digit0 + digit;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return VirtualKeys::Digit0 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return VirtualKeys::LetterA + (key - Qt::Key_A);
    // Where the layout's letters are no Latin ones, a letter key is named by
    // its place, as the US layout names it.
    if (NonLatinLetter(key)) {
        if (const int letter = UsLetter(Set1ScanCode(event)))
            return letter;
    }
    if (key == Qt::Key_Space)
        return VirtualKeys::Space;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VirtualKeys::F1 + (key - Qt::Key_F1);
    return 0;
}
