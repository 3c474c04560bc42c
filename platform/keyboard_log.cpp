// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/keyboard_log.h"

Q_LOGGING_CATEGORY(keyboardLog, "pindoro.keyboard", QtWarningMsg)
