// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Qt>
#include <QtGlobal>
#include <optional>
#include <vector>

// A key as the keyboard reports it: its Qt code and, where the board reads
// the physical key, the XKB key code of a PC keyboard.
struct KeyStroke {
    int key = 0;
    quint32 scanCode = 0;
    Qt::KeyboardModifiers modifiers;
};

// Every Qt key code with no scan code (as synthetic events come), the main
// row's digits and their shifted symbols with their scan codes, and the
// keypad digits with theirs, each under every combination of Shift, Control,
// Alt, Meta and the keypad flag.
std::vector<KeyStroke> AllKeyStrokes();

// The count a key press asks the board for, by the keys the board documents:
// 1 to 9 that many, 0 all ten, from the main row (its physical key when the
// scan code gives one), never from the keypad.
std::optional<int> AskedCount(const KeyStroke& stroke);

bool IsCloseStroke(const KeyStroke& stroke);   // Alt+F4
bool IsArrangeStroke(const KeyStroke& stroke); // I, F1
