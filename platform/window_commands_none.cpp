// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_commands.h"

// Neither function acts here: no command is blocked, `result` stays untouched, no minimise is
// undone.
bool IgnoreWindowCommand(const QByteArray&, void*, qintptr*)
{
    return false;
}

void UndoOutsideMinimise(const QByteArray&, void*) {}
