// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_backdrop.h"

// The board sizes its own window there: Qt draws all of it.
void SetWindowBackdrop(QWidget*, QRgb, QSize) {}
