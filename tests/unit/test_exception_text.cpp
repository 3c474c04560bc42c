// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/exception_display.h"

#include <QTest>

// Checks ExceptionText(), which adds a full stop to a message depending on its last character. The
// rows show the rule: a last character that sorts after the full stop gets one, while the full
// stop itself and characters before it do not.
class ExceptionTextTest : public QObject
{
    Q_OBJECT
private slots:
    void fullStop_data();
    void fullStop();
};

void ExceptionTextTest::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Out of memory"
                            << "Out of memory.";
    QTest::newRow("digit") << "Error 5"
                           << "Error 5.";
    QTest::newRow("already a full stop") << "Done."
                                         << "Done.";
    QTest::newRow("exclamation sorts before") << "Stop!"
                                              << "Stop!";
    QTest::newRow("comma sorts before") << "a,"
                                        << "a,";
    // The slash (0x2F) comes directly after the full stop (0x2E), and the comma (0x2C) before it,
    // so these rows pin the comparison from both sides.
    QTest::newRow("slash sorts after") << "a/"
                                       << "a/.";
    QTest::newRow("Chinese") << QStringLiteral("錯誤") << QStringLiteral("錯誤.");
    // With no last character to compare, an empty message stays empty.
    QTest::newRow("empty") << ""
                           << "";
}

void ExceptionTextTest::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ExceptionText(message), shown);
}

QTEST_APPLESS_MAIN(ExceptionTextTest)
#include "test_exception_text.moc"
