// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_form.h"
#include "board/layout_scale.h"
#include "board/panel.h"
#include "board/shape.h"
#include "platform/input_method.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// Runs on an offscreen platform of several screens side by side (see
// tests/unit/CMakeLists.txt): one as large as the layout, the others the
// logical sizes of common scaled screens.

namespace
{

BoardEnvironment Silent()
{
    return BoardEnvironment{{}, PlatformInputMethods()};
}

QScreen* ScreenOfSize(QSize size)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().size() == size)
            return screen;
    return nullptr;
}

// Puts the board over `screen`, as the board's cover does for its own screen.
// Not full-screen: that state would put it back on a screen of the
// platform's choosing.
void ShowOn(TForm1& board, QScreen* screen)
{
    board.setAttribute(Qt::WA_DontShowOnScreen);
    board.setWindowState(Qt::WindowNoState);
    board.setScreen(screen);
    board.show();
    board.setGeometry(screen->geometry());
}

} // namespace

class LayoutScaleTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fittingFactor_data();
    void fittingFactor();
    void smallScreenShrinksTheLayout_data();
    void smallScreenShrinksTheLayout();
    void largeScreenAgainGivesTheDesignBack();
};

void LayoutScaleTest::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 6);
}

void LayoutScaleTest::fittingFactor_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("factor");
    QTest::newRow("as large as the layout") << QSize(896, 726) << 1.0;
    QTest::newRow("larger") << QSize(1920, 1080) << 1.0;
    QTest::newRow("one pixel too narrow") << QSize(895, 1080) << 895.0 / 896;
    QTest::newRow("one pixel too low") << QSize(1920, 725) << 725.0 / 726;
    QTest::newRow("both short, height decides") << QSize(853, 683) << 683.0 / 726;
    QTest::newRow("both short, width decides") << QSize(600, 700) << 600.0 / 896;
    QTest::newRow("below half size") << QSize(300, 200) << 0.5;
    QTest::newRow("no screen") << QSize() << 1.0;
}

void LayoutScaleTest::fittingFactor()
{
    QFETCH(QSize, screen);
    QFETCH(double, factor);
    QCOMPARE(LayoutScale::Fitting(screen).factor(), factor);
}

void LayoutScaleTest::smallScreenShrinksTheLayout_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("shapeSize");
    QTest::addColumn<QPoint>("lastShape");
    QTest::addColumn<QRect>("resetButton");
    QTest::addColumn<int>("sideOpen");
    QTest::addColumn<int>("topOpen");
    QTest::addColumn<int>("captionPixels");
    QTest::addColumn<int>("numberPixels");
    // Each screen's factor times the design, rounded.
    QTest::newRow("1920x1080 at 150 %") << QSize(1280, 720) << 167 << QPoint(325, 553)
                                        << QRect(631, 12, 239, 64) << 99 << 89 << 27 << 63;
    QTest::newRow("1280x1024 at 150 %") << QSize(853, 683) << 158 << QPoint(309, 525)
                                        << QRect(598, 11, 227, 61) << 94 << 85 << 25 << 60;
    QTest::newRow("1366x768 at 125 %") << QSize(1093, 614) << 142 << QPoint(277, 472)
                                       << QRect(538, 10, 204, 55) << 85 << 76 << 23 << 54;
    QTest::newRow("1280x1024 at 200 %") << QSize(640, 512) << 118 << QPoint(231, 394)
                                        << QRect(449, 8, 170, 46) << 71 << 63 << 19 << 45;
    QTest::newRow("smaller than half") << QSize(300, 200) << 84 << QPoint(164, 279)
                                       << QRect(318, 6, 121, 33) << 50 << 45 << 14 << 32;
}

void LayoutScaleTest::smallScreenShrinksTheLayout()
{
    QFETCH(QSize, screen);
    QFETCH(int, shapeSize);
    QFETCH(QPoint, lastShape);
    QFETCH(QRect, resetButton);
    QFETCH(int, sideOpen);
    QFETCH(int, topOpen);
    QFETCH(int, captionPixels);
    QFETCH(int, numberPixels);
    QScreen* target = ScreenOfSize(screen);
    QVERIFY(target);
    TForm1 board(Silent());
    ShowOn(board, target);
    QCOMPARE(board.size(), screen);

    for (Shape* shape : board.Controls().Shapes)
        QCOMPARE(shape->size(), QSize(shapeSize, shapeSize));
    QCOMPARE(board.Controls().Shapes.back()->pos(), lastShape);
    QCOMPARE(board.Controls().BtnInitialize->geometry(), resetButton);
    board.NPanelMouseMove();
    board.CPanelMouseMove();
    board.SPanelMouseMove();
    QCOMPARE(board.Controls().NPanel->width(), sideOpen);
    QCOMPARE(board.Controls().CPanel->geometry(),
             QRect(screen.width() - sideOpen, 0, sideOpen, screen.height()));
    QCOMPARE(board.Controls().SPanel->height(), topOpen);
    QCOMPARE(QFontInfo(board.Controls().BtnInitialize->font()).pixelSize(), captionPixels);
    QCOMPARE(QFontInfo(board.Controls().NumberPanels[9]->font()).pixelSize(), numberPixels);

    // Where a screen is at least half the layout, all of it lies on the
    // screen: every shape, sample and button, and all within the open strip.
    if (LayoutScale::Fitting(screen).factor() > LayoutScale::Smallest) {
        const QRect onScreen(QPoint(), screen);
        for (Shape* shape : board.Controls().Shapes)
            QVERIFY2(onScreen.contains(shape->geometry()), qPrintable(shape->objectName()));
        const QWidget* const items[] = {
            board.Controls().ShapeSquare, board.Controls().ShapeRoundSquare,
            board.Controls().ShapeCircle, board.Controls().BtnChangeColor,
            board.Controls().BtnInitialize};
        for (const QWidget* item : items) {
            QVERIFY2(board.Controls().SPanel->rect().contains(item->geometry()),
                     qPrintable(item->objectName()));
        }
    }

    // Putting the shapes back puts them on the shrunk grid.
    board.Controls().Shapes.back()->move(3, 4);
    board.Arrange(0);
    QCOMPARE(board.Controls().Shapes.back()->pos(), lastShape);
}

void LayoutScaleTest::largeScreenAgainGivesTheDesignBack()
{
    QScreen* large = ScreenOfSize(LayoutScale::LayoutExtent);
    QScreen* small = ScreenOfSize(QSize(853, 683));
    QVERIFY(large && small);
    TForm1 board(Silent());
    ShowOn(board, small);
    board.NPanelMouseMove();
    board.Controls().Shapes[2]->move(400, 300); // dragged there on the small screen

    board.hide();
    ShowOn(board, large);
    QCOMPARE(board.Controls().NPanel->width(), 100); // open, and open at its own size
    for (int i = 0; i < board.State().ShapeCount(); ++i) {
        QCOMPARE(board.Controls().Shapes[i]->size(), QSize(168, 168));
        if (i != 2)
            QCOMPARE(board.Controls().Shapes[i]->pos(), QPoint((i % 4) * 200 + 128, i * 50 + 108));
    }
    QCOMPARE(board.Controls().Shapes[2]->pos(),
             QPoint(qRound(400 * 726 / 683.0), qRound(300 * 726 / 683.0)));
    QCOMPARE(board.Controls().BtnInitialize->geometry(), QRect(636, 12, 241, 65));
    QCOMPARE(QFontInfo(board.Controls().BtnInitialize->font()).pixelSize(), 27);

    // And back: the dragged shape is where it was left.
    board.hide();
    ShowOn(board, small);
    QCOMPARE(board.Controls().Shapes[2]->pos(), QPoint(400, 300));
}

QTEST_MAIN(LayoutScaleTest)
#include "test_layout_scale.moc"
