// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QByteArray;

// Whether a native message to a window is one of the system's window
// commands that the board's window ignores: move, size, minimise, maximise,
// the window menu and the menu-bar key, and the Alt+Space that opens the
// window menu. Close stays, which Alt+F4 gives, and restore. Sets
// the message's answer when it is. Windows only; elsewhere never.
bool IgnoreWindowCommand(const QByteArray& eventType, void* message, qintptr* result);

// Watches a native message to a window for a minimise that did not come
// through its window commands (another program's ShowWindow) and brings the
// window back then, as the restore command does. Only once the window has
// been on the screen: a window shown minimised from the start stays so until
// it is restored. Windows only; elsewhere nothing.
void UndoOutsideMinimise(const QByteArray& eventType, void* message);
