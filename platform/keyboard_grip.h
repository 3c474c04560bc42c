// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

class QWidget;

// The platform's hold of the keyboard for one window: a low-level keyboard
// hook on Windows, a keyboard grab on X. Destroying it lets go.
class KeyboardGrip
{
public:
    virtual ~KeyboardGrip() = default;
};

// Whether this platform lets a program hold the keyboard at all (not on
// Wayland, nor on Qt's offscreen platform).
bool KeyboardCanBeHeld();

// Takes the keyboard for `window`; nothing when another program holds it now.
std::unique_ptr<KeyboardGrip> GripKeyboard(QWidget* window);
