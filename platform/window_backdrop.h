// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QSize>

class QByteArray;
class QWidget;

// Gives a top-level window's native surface a colour, which the window
// system shows wherever the toolkit draws nothing: the device pixels past a
// window's logical size when it is sized to a screen whose device size is no
// whole number of logical pixels (by a window manager, or on Windows by
// CoverMonitorPixels). What lies right of or below `drawn` (the device
// pixels the toolkit draws, from the window's top left) shows it at once.
void SetWindowBackdrop(QWidget* window, QRgb colour, QSize drawn);

// Paints that colour where a native message to the window asks for its
// background (WM_ERASEBKGND: the system shows the window's uncovered parts
// as it left them otherwise). Windows only; elsewhere the window system
// paints it.
void PaintWindowBackdrop(const QByteArray& eventType, void* message);
