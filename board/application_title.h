// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What the taskbar and the task switcher show for the board, and the caption
// of its message boxes.
inline const QString ApplicationTitle = QStringLiteral("Pindoro");
