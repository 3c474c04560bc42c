// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/shortcut_keys.h"

// The system's flags of its accessibility features, for the board and for
// pindoro-shortcuts.exe, which gives them back when the board ends however
// it ends. Without Qt, which the second does not load.

// False when the system cannot tell.
bool ReadShortcutFlags(ShortcutKeys::Flags& flags);

// Sets the flags that differ from the system's, for this session only:
// the user's profile is never written, so a new session starts with the
// user's own settings whatever happened in this one. False when any failed.
bool WriteShortcutFlags(ShortcutKeys::Flags flags);

// The system's flags now, with the shortcuts of `saved`.
bool RestoreShortcutFlags(ShortcutKeys::Flags saved);
