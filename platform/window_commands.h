// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Keeps the system's window commands (move, size, minimise, maximise, restore,
// the window menu and the menu-bar key) from `window` for as long as it
// lives; its close command stays, which Alt+F4 gives. Windows only: other
// platforms have no such commands of their own.
void IgnoreWindowCommands(QWidget* window);
