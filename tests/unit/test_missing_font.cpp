// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Run where fontconfig knows no font for Traditional Chinese (tests/unit/CMakeLists.txt).

#include "board_fixture.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QTest>

class MissingFontTest : public QObject
{
    Q_OBJECT
private slots:
    void saidOnceInOneLine();
};

void MissingFontTest::saidOnceInOneLine()
{
    // Were such a font found, the warning awaited below would have no cause.
    QVERIFY(QFontDatabase::families(QFontDatabase::TraditionalChinese).isEmpty());
    // Has to come before the board is built; the test also fails if no such warning arrives.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Pindoro: no font for Traditional "
                                                           "Chinese is installed.*fonts-arphic-ukai"
                                                           "\\)\\.$")));
    TForm1 first(EnvironmentWithVoiceAt({}));
    // Set only now, since the first board's own warning would match it; a second board has to stay
    // silent.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Traditional Chinese")));
    TForm1 second(EnvironmentWithVoiceAt({}));
}

QTEST_MAIN(MissingFontTest)
#include "test_missing_font.moc"
