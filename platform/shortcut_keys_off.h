// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

// The accessibility shortcuts of the system turned off while it lives
// (platform/shortcut_keys.h): destroying it gives them back, and so does
// the end of the process, however it ends.
class ShortcutKeysOff
{
public:
    virtual ~ShortcutKeysOff() = default;
};

// Nothing where no shortcut is on, or where the system has none (not on X).
std::unique_ptr<ShortcutKeysOff> TurnOffShortcutKeys();
