// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

// Big5 bytes that are no character, and the text both converters make of
// them, through the board's FromBig5 and through big5::ToUtf8, which the speech
// library calls.
// Columns "big5" and "text". Rows whose pair lies in the user-defined area
// (leads 0x81 to 0xA0 and 0xFA to 0xFE) are left out where `userAreaDecodes`:
// Windows gives those pairs characters of its private use area, iconv none.
inline void AddBig5BadByteRows(bool userAreaDecodes = false)
{
    QTest::addColumn<QByteArray>("big5");
    QTest::addColumn<QString>("text");
    QTest::newRow("lone lead byte at the end")
        << QByteArray("\xac\xf5\xa6") << QStringLiteral("紅");
    QTest::newRow("bytes that are never Big5")
        << QByteArray("\xff\xac\xf5\xff\xa6\xe2\xff") << QStringLiteral("紅色");
    QTest::newRow("unassigned pair skipped whole")
        << QByteArray("\xa3\xfe\xac\xf5") << QStringLiteral("紅");
    if (!userAreaDecodes) {
        QTest::newRow("pair with an ASCII trail skipped whole")
            << QByteArray("\xfa\x40\xac\xf5") << QStringLiteral("紅");
    }
    QTest::newRow("lead byte before ASCII keeps the ASCII") << QByteArray("\xa4"
                                                                          "3")
                                                            << QStringLiteral("3");
    QTest::newRow("lead byte before a letter keeps the letter")
        << QByteArray("a\xac") << QStringLiteral("a");
}
