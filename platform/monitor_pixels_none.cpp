// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/monitor_pixels.h"

// A window manager sizes a full-screen window to its screen's device pixels.
void CoverMonitorPixels(const QByteArray&, void*) {}
