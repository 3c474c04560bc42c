// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// When the board takes and lets go of the keyboard: QT_LOGGING_RULES="pindoro.keyboard.debug=true".
Q_DECLARE_LOGGING_CATEGORY(keyboardLog)
