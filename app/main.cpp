// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/board_program.h"

int main(int argc, char** argv)
{
    return RunBoardProgram(argc, argv, WindowIcon::AfterFirstFrame);
}
