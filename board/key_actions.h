// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// What a key of the board does.
enum class KeyAction {
    ShowShapes,    // ShowShapes(argument)
    PaintAll,      // PaintAll with palette entry `argument`
    PaintNextTurn, // PaintAll with the space bar's next colour
    AdvanceColors,
    NextArrange,  // Arrange one reset turn further
    SetShapeKind, // SetShapeKind(argument)
};

struct KeyBinding {
    int key; // virtual-key code
    KeyAction action;
    int argument;
};

// What the key with virtual-key code `key` does, if anything: digits show
// shapes, letters paint the palette's colours, and a few keys more. Modifiers
// never matter, so they are not asked.
std::optional<KeyBinding> KeyBindingFor(int key);
