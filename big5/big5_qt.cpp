// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "big5/big5_qt.h"

#include "big5/big5.h"

#include <string>

// Both directions pass through UTF-8, which QString and the big5 converter share; a character the
// converter drops goes missing without an error.
QByteArray ToBig5(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string big5 =
        big5::FromUtf8({utf8.constData(), static_cast<std::size_t>(utf8.size())});
    return QByteArray(big5.data(), static_cast<qsizetype>(big5.size()));
}

QString FromBig5(const QByteArray& text)
{
    const std::string utf8 =
        big5::ToUtf8({text.constData(), static_cast<std::size_t>(text.size())});
    // The explicit size keeps a zero byte within the text from ending it early.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
