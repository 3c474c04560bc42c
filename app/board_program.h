// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whether the program gives its window the icon once the first frame is up.
enum class WindowIcon { AfterFirstFrame, None };

// The exit code after an exception escaped start-up or the message loop.
constexpr int FailedStartExitCode = 1;

// The board program from start to end: the application object, the one board
// per display, the board window and the message loop. Returns the exit code:
// 0 once the window is closed, FailedStartExitCode after a failure shown in
// the error box.
int RunBoardProgram(int argc, char** argv, WindowIcon icon);
