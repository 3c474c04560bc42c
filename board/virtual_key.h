// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QKeyEvent;

// Virtual-key codes of the keys the board acts on.
namespace VirtualKeys
{
constexpr int Space = 32;
constexpr int Digit0 = 48;  // '0' to '9': 48 to 57
constexpr int LetterA = 65; // 'A' to 'Z': 65 to 90
constexpr int Numpad0 = 96; // keypad digits: 96 to 105
constexpr int F1 = 112;     // F1 to F24: 112 to 135
constexpr int F4 = F1 + 3;
} // namespace VirtualKeys

// The virtual-key code of a key press: digits, letters, keypad digits, the
// space bar and F1 to F24 have one (the board acts on some of them only);
// every other key is 0.
// Digits come from the physical key of the main row, so Shift+3 is still 3
// and layouts whose top row gives symbols unshifted still give digits; Latin
// letters follow the keyboard layout, and a letter key giving a letter of
// another script (Cyrillic, Greek, Hebrew...) is the letter the US layout has
// in its place; modifiers never change the code, AltGr included.
int VirtualKeyCode(const QKeyEvent& event);
