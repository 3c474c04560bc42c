// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Tells the window manager that `window`, made but not yet shown, is a
// cover: never to be given the focus or activated, and listed in no taskbar,
// pager or window list. On X it is a dock, above ordinary windows, and takes
// focus in no input model; elsewhere Qt's window flags say all of it.
void MarkAsCover(QWidget* window);
