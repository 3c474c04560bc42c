// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cover_window.h"

// On Windows a frameless tool window that does not accept focus has no
// taskbar button and is never activated (WS_EX_NOACTIVATE): the flags suffice.
void MarkAsCover(QWidget* /*window*/) {}
