// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep_in/full_screen_keeper.h"

#include <QTest>

// Checks OverLargerMirror() on plain rectangles, so no real monitors are needed. The answer is
// true when the window lies exactly over another monitor that starts at the same place as its own
// and is larger; the other rows each break one part of that.
class FullScreenKeeperTest : public QObject
{
    Q_OBJECT
private slots:
    void overLargerMirror_data();
    void overLargerMirror();
};

void FullScreenKeeperTest::overLargerMirror_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("own");
    QTest::addColumn<QList<QRect>>("monitors");
    QTest::addColumn<bool>("over");
    const QRect laptop(0, 0, 1024, 768);
    const QRect television(0, 0, 1920, 1080);
    const QRect beside(1024, 0, 1920, 1080);
    QTest::newRow("over its own") << laptop << laptop << QList{laptop, television} << false;
    QTest::newRow("over the larger mirror")
        << television << laptop << QList{laptop, television} << true;
    QTest::newRow("over an exact mirror") << laptop << laptop << QList{laptop, laptop} << false;
    QTest::newRow("own larger than its mirror")
        << television << television << QList{television, laptop} << false;
    // The window matches a monitor exactly, but one at x = 1024, which is a neighbour and not a
    // mirror.
    QTest::newRow("over a monitor beside") << beside << laptop << QList{laptop, beside} << false;
    // 1280 by 1024 is larger than the laptop but equals neither monitor in the list, so size alone
    // is not enough.
    QTest::newRow("larger, but no monitor's place")
        << QRect(0, 0, 1280, 1024) << laptop << QList{laptop, television} << false;
    QTest::newRow("the screen grown, one monitor")
        << television << laptop << QList{laptop} << false;
}

void FullScreenKeeperTest::overLargerMirror()
{
    QFETCH(QRect, window);
    QFETCH(QRect, own);
    QFETCH(QList<QRect>, monitors);
    QFETCH(bool, over);
    QCOMPARE(OverLargerMirror(window, own, monitors), over);
}

QTEST_GUILESS_MAIN(FullScreenKeeperTest)
#include "test_full_screen_keeper.moc"
