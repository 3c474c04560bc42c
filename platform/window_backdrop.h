// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QSize>

class QWidget;

// Gives a top-level window's native surface a colour, which the window
// system shows wherever the toolkit draws nothing: the device pixels past a
// window's logical size when a window manager sizes it to a screen whose
// device size is no whole number of logical pixels. Nothing where the
// platform needs none. What lies right of or below `drawn` (the device
// pixels the toolkit draws, from the window's top left) shows it at once.
void SetWindowBackdrop(QWidget* window, QRgb colour, QSize drawn);
