// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's program without its window icon: measures what decoding the
// icon costs the start-up.
#include "app/board_program.h"

int main(int argc, char** argv)
{
    return RunBoardProgram(argc, argv, WindowIcon::None);
}
