// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

// What keeps the child on the board on an ordinary desktop, for as long as
// the board window lives: the keyboard held while the board is in front, the
// other monitors covered, the board back over its screen whatever moves it.
void KeepChildIn(QWidget& board);
