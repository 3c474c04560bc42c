// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_layout.h"

#include <QKeyEvent>

// Windows names every letter key by a virtual-key code 'A' to 'Z' that the
// layout gives it, whatever the modifiers: its Latin letter, or, on layouts
// of other scripts, the letter of the US layout in its place.
char32_t UnmodifiedKeyCharacter(const QKeyEvent& event)
{
    const quint32 virtualKey = event.nativeVirtualKey();
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return char32_t(virtualKey - 'A' + 'a');
    return 0;
}

unsigned Set1ScanCode(const QKeyEvent& event)
{
    return event.nativeScanCode();
}

// Windows reports AltGr as Ctrl+Alt.
bool AltGrHeld(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
}
