// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>

// Fonts by the names the board's design uses. The first use maps those names
// to faces Debian ships: a Kai-style Traditional Chinese face, a heavy sans and
// a plain sans.
QFont DesignFont(const QString& family, int pixelHeight, bool bold);

inline const QString DefaultSansFamily = QStringLiteral("MS Sans Serif");
inline const QString KaiFamily = QStringLiteral("標楷體");
inline const QString HeavySansFamily = QStringLiteral("Arial Black");
