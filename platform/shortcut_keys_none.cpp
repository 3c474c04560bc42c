// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shortcut_keys_off.h"

std::unique_ptr<ShortcutKeysOff> TurnOffShortcutKeys()
{
    return nullptr;
}
