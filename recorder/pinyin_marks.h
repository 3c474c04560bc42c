// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Tone-numbered pinyin ("hong2 se4", "lv4") as a person reads it, with tone
// marks ("hóng sè", "lǜ"); a neutral tone (5) has none. Words without a tone
// digit are left as they are.
QString ToneMarked(const QString& numbered);
