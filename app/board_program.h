// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whether the program gives its window the icon once the first frame is up.
enum class WindowIcon { AfterFirstFrame, None };

// The board program from start to end: the application object, the one board
// per display, the board window and the message loop. Returns the exit code.
int RunBoardProgram(int argc, char** argv, WindowIcon icon);
