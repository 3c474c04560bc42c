// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Qt's Unicode strings as Big5 bytes and back (big5/big5.h).
QByteArray ToBig5(const QString& text);
QString FromBig5(const QByteArray& text);

// A UTF-8 literal of the program's own as Big5 bytes.
inline QByteArray Big5Literal(const char* utf8)
{
    return ToBig5(QString::fromUtf8(utf8));
}
