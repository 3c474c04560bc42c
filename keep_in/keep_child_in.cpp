// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keep_in/keep_child_in.h"

#include "keep_in/full_screen_keeper.h"
#include "keep_in/keyboard_hold.h"
#include "keep_in/monitor_covers.h"

#include <QWidget>

void KeepChildIn(QWidget& board)
{
    // Each is a child of the board and ends with it.
    new KeyboardHold(&board);
    new MonitorCovers(&board);
    new FullScreenKeeper(&board);
}
