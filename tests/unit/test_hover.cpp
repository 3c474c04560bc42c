// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/panel.h"
#include "board/shape.h"
#include "board_fixture.h"
#include "edge_state.h"

namespace
{

// Points of the bare board, away from every shape of the starting look.
constexpr QPoint BareBoard(650, 120);
// A second bare point, so that a drag can make a further move that stays on the board.
constexpr QPoint OtherBareBoard(600, 150);

} // namespace

// Hover moves go through the board's window, so it is Qt's own routing that
// decides which handler sees each move.
class HoverTest : public QObject
{
    Q_OBJECT
private slots:
    void eachEdgeOpensItsPanel();
    void openPanelStaysOpenOverItsChildrenAndOverShapes();
    void topStripOpensWhileLeftIsOpen();
    void moveOverTheBoardClosesAll();
    void leftPressOnTheBoardKeepsEdgesClosed();
    void leftPressOnAnOpenPanelKeepsItOpenOverTheBoard();
    void numbersAndSwatchesShowOnlyWhenOpen();
};

void HoverTest::eachEdgeOpensItsPanel()
{
    RecordedBoard f;
    const int w = f.board->width();
    QTest::mouseMove(f.window(), QPoint(0, 400));
    // An EdgeState lists the left panel's width, the right panel's width and the top strip's
    // height; 2 is closed, and open is 100 for the sides and 90 for the top.
    QCOMPARE(Edges(*f.board), (EdgeState{100, 2, 2}));
    // Going back over the bare board closes the panel just opened. Without this step it would
    // still be open when the next edge is checked.
    QTest::mouseMove(f.window(), BareBoard);
    QTest::mouseMove(f.window(), QPoint(w - 1, 400));
    QCOMPARE(Edges(*f.board), (EdgeState{2, 100, 2}));
    QTest::mouseMove(f.window(), BareBoard);
    QTest::mouseMove(f.window(), QPoint(400, 1));
    QCOMPARE(Edges(*f.board), (EdgeState{2, 2, 90}));
    QCOMPARE(f.voice.calls(), QStringList()); // opening and closing are silent
}

void HoverTest::openPanelStaysOpenOverItsChildrenAndOverShapes()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    QTest::mouseMove(f.window(), QPoint(1, 130));
    // The panel is open by now, so this point lies on a number panel inside it; moves over a child
    // must not count as leaving.
    QTest::mouseMove(f.window(), f.at(board.Controls().NumberPanels[1], QPoint(60, 10)));
    QCOMPARE(Edges(board), (EdgeState{100, 2, 2}));
    // Straight from the panel onto a play shape (shape 0 at 128, 108).
    QTest::mouseMove(f.window(), QPoint(150, 130));
    // Confirms that the move really landed on a shape, so that the panel staying open is due to
    // the shape and not to a missed target.
    QCOMPARE(board.childAt(QPoint(150, 130)), board.Controls().Shapes[0]);
    QCOMPARE(Edges(board), (EdgeState{100, 2, 2}));
    QTest::mouseMove(f.window(), BareBoard);
    QCOMPARE(Edges(board), AllClosed);
}

void HoverTest::topStripOpensWhileLeftIsOpen()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    QTest::mouseMove(f.window(), QPoint(1, 300));
    QTest::mouseMove(f.window(), QPoint(50, 300));
    // The pointer goes from the left panel to the top edge without touching the bare board, so
    // nothing closes the left panel and both end up open.
    QTest::mouseMove(f.window(), QPoint(500, 1));
    QCOMPARE(Edges(board), (EdgeState{100, 2, 90}));
    QTest::mouseMove(f.window(), f.at(board.Controls().BtnInitialize, QPoint(10, 10)));
    QTest::mouseMove(f.window(), f.at(board.Controls().ShapeCircle, QPoint(30, 30)));
    QCOMPARE(Edges(board), (EdgeState{100, 2, 90}));
    // Where they meet, the left panel lies above the top strip.
    QCOMPARE(board.childAt(QPoint(50, 40))->parentWidget(), board.Controls().NPanel);
    QTest::mouseMove(f.window(), BareBoard);
    QCOMPARE(Edges(board), AllClosed);
}

void HoverTest::moveOverTheBoardClosesAll()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    // Opens all three through their handlers, without moving the pointer across the board in
    // between.
    board.NPanelMouseMove();
    board.CPanelMouseMove();
    board.SPanelMouseMove();
    QTest::mouseMove(f.window(), QPoint(150, 130)); // over shape 0: nothing closes
    QCOMPARE(Edges(board), (EdgeState{100, 100, 90}));
    QTest::mouseMove(f.window(), BareBoard);
    QCOMPARE(Edges(board), AllClosed);
}

void HoverTest::leftPressOnTheBoardKeepsEdgesClosed()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    QTest::mouseMove(f.window(), BareBoard);
    // From a press to its release Qt sends the moves to the widget that was pressed. The board
    // therefore gets the two moves over the left edge, and the left panel does not see them.
    QTest::mousePress(f.window(), Qt::LeftButton, {}, BareBoard);
    QTest::mouseMove(f.window(), QPoint(1, 100));
    QTest::mouseMove(f.window(), QPoint(0, 300));
    QCOMPARE(Edges(board), AllClosed);
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, QPoint(0, 300));
    // With the button up, moves go to the widget under the pointer again, so the same edge now
    // opens.
    QTest::mouseMove(f.window(), QPoint(1, 301));
    QCOMPARE(Edges(board), (EdgeState{100, 2, 2}));
}

void HoverTest::leftPressOnAnOpenPanelKeepsItOpenOverTheBoard()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    QTest::mouseMove(f.window(), QPoint(0, 300));
    // The same capture the other way round: the left panel keeps getting the moves while the
    // pointer is over the board, so the board's closing handler does not run. The second move
    // shows that this holds for the whole drag.
    QTest::mousePress(f.window(), Qt::LeftButton, {}, QPoint(0, 300));
    QTest::mouseMove(f.window(), BareBoard);
    QTest::mouseMove(f.window(), OtherBareBoard);
    QCOMPARE(Edges(board), (EdgeState{100, 2, 2}));
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, OtherBareBoard);
    QTest::mouseMove(f.window(), BareBoard);
    QCOMPARE(Edges(board), AllClosed);
}

void HoverTest::numbersAndSwatchesShowOnlyWhenOpen()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    // Halfway across the right panel when open, and high enough to lie on the first swatch. While
    // the panel is closed the swatch has no width and the board's colour shows there.
    const QPoint swatchOfRed(board.width() - 50, 20);
    QImage image = board.grab().toImage();
    QCOMPARE(image.pixelColor(swatchOfRed), QColor(218, 218, 255));
    QTest::mouseMove(f.window(), QPoint(board.width() - 1, 300));
    image = board.grab().toImage();
    QCOMPARE(image.pixelColor(swatchOfRed), QColor(255, 0, 0));
    QTest::mouseMove(f.window(), QPoint(1, 300));
    image = board.grab().toImage();
    // The numbers' navy ink shows on the open left panel.
    int navy = 0;
    for (int y = 1; y < board.Controls().NumberPanels[0]->height(); ++y)
        for (int x = 1; x < 99; ++x)
            navy += image.pixelColor(x, y) == QColor(0, 0, 128);
    // Pure navy pixels are counted over the first number panel; a blended outline does not count,
    // so the limit is low.
    QVERIFY2(navy > 50, qPrintable(QString::number(navy)));
}

QTEST_MAIN(HoverTest)
#include "test_hover.moc"
