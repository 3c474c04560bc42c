// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

// The character the key of `event` gives on the keyboard's current layout
// when no modifier is held (no Shift, no AltGr), or 0 where the platform
// cannot say. Letters come as the layout writes them unshifted ('a', not 'A').
char32_t UnmodifiedKeyCharacter(const QKeyEvent& event);

// The set-1 scan code (the PC keyboard's, 0x02 for the 1 key) of the key of
// `event`, or 0 where the platform gives none: Windows reports these codes,
// X11 and Wayland the XKB key codes, which are 8 more.
unsigned Set1ScanCode(const QKeyEvent& event);

// Whether AltGr is held with the key of `event`.
bool AltGrHeld(const QKeyEvent& event);
