// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QByteArray;

// Watches a native message to a top-level window for a move or resize that
// would place it at a monitor's top left, a few device pixels short of or
// past the monitor's size, and gives it the monitor's rectangle instead.
// Qt sizes a full-screen window in logical pixels and rounds them to device
// ones, which can leave the monitor's last device column or row uncovered
// (1280 columns at 175 % are 731 logical ones, 1279 device ones again).
// Windows only; elsewhere nothing.
void CoverMonitorPixels(const QByteArray& eventType, void* message);
