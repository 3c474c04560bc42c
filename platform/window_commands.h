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
