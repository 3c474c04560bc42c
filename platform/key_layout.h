// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

// The character the key of `event` gives on the keyboard's current layout
// when no modifier is held (no Shift, no AltGr), or 0 where the platform
// cannot say. Letters come as the layout writes them unshifted ('a', not 'A').
char32_t UnmodifiedKeyCharacter(const QKeyEvent& event);
