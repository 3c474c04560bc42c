// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_form.h"
#include "board/fonts.h"
#include "board/panel.h"
#include "board/shape.h"
#include "platform/input_method.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace
{

// Leaves the environment's first member empty and takes the second from the platform's input
// methods. Each board in these tests is built from a fresh value, so no state passes from one test
// to the next through it.
BoardEnvironment Silent()
{
    return BoardEnvironment{{}, PlatformInputMethods()};
}

// Shows the board at `size` without putting it on the screen, so that it is
// laid out as a window of that size would be.
void LayOut(TForm1& board, QSize size)
{
    // The attribute has to be set before show(), or the window would reach the screen. The resize
    // has to come last, because showing the board gives it the screen's geometry, as
    // coversItsScreenWithoutFrame() checks, and that would replace a size set earlier.
    board.setAttribute(Qt::WA_DontShowOnScreen);
    board.show();
    board.resize(size);
}

} // namespace

// Checks where the board puts its controls, how it stacks them and which pixels they paint. No
// mouse events are sent: the tests call handlers such as NPanelMouseMove() themselves and then
// compare geometries, child order or an image from grab(), which renders a widget that is not on
// the screen. Apart from the screen and design tests, those about the board go through LayOut()
// first, since the expected numbers depend on its size. Panel and Shape are also painted alone, as
// children of a plain host widget.
class BoardWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void coversItsScreenWithoutFrame();
    void edgePanelsStartClosedAboveThePlayShapes();
    void resizeStacksNumbersAndSwatches_data();
    void resizeStacksNumbersAndSwatches();
    void lastNumberPanelCoversBottomEdgeWhenLittleIsLeft();
    void openingAnEdgePanelWidensItsChildren();
    void designControlsAndFonts();
    void panelPaintsRaisedEdgeAndCaption();
    void captionIsClippedInsideTheEdge();
    void shapePaintsItsKind_data();
    void shapePaintsItsKind();
    void closedBoardShowsStripsOnPaleBlue();
};

void BoardWindowTest::coversItsScreenWithoutFrame()
{
    TForm1 board(Silent());
    board.show();
    // The geometry is settled with the window system, so it is compared after the window is
    // exposed and not straight after show().
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QCOMPARE(board.geometry(), QGuiApplication::primaryScreen()->geometry());
    QVERIFY(board.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(board.windowTitle(), QStringLiteral("Pindoro"));
    QVERIFY(board.windowState() & Qt::WindowFullScreen);
}

void BoardWindowTest::edgePanelsStartClosedAboveThePlayShapes()
{
    TForm1 board(Silent());
    LayOut(board, QSize(1024, 768));
    // Closed strips are 2 pixels thick and lie along their edges: on a board 1024 wide the right
    // one starts at 1024 - 2 = 1022.
    QCOMPARE(board.Controls().NPanel->geometry(), QRect(0, 0, 2, 768));
    QCOMPARE(board.Controls().CPanel->geometry(), QRect(1022, 0, 2, 768));
    QCOMPARE(board.Controls().SPanel->geometry(), QRect(0, 0, 1024, 2));

    // Qt keeps child widgets in stacking order, the topmost last, so a higher index in children()
    // means nearer to the viewer. The comparisons below rest on that.
    const QObjectList order = board.children();
    const auto position = [&](QObject* o) { return order.indexOf(o); };
    for (Shape* shape : board.Controls().Shapes)
        QVERIFY(position(shape) < position(board.Controls().SPanel));
    // Later play shapes lie above earlier ones; the side panels above the top strip.
    for (int i = 1; i < board.State().ShapeCount(); ++i)
        QVERIFY(position(board.Controls().Shapes[i - 1]) < position(board.Controls().Shapes[i]));
    // The side panels must win over the top strip where they meet in the corners; test_hover.cpp
    // relies on this order when both are open.
    QVERIFY(position(board.Controls().SPanel) < position(board.Controls().NPanel));
    QVERIFY(position(board.Controls().SPanel) < position(board.Controls().CPanel));

    // To the front means above the other play shapes but still below the edge panels: shape 0 has
    // to land directly before SPanel in the list. A plain raise() would put it last, over the open
    // panels.
    board.BringToFront(board.Controls().Shapes[0]);
    const QObjectList after = board.children();
    QCOMPARE(after.indexOf(board.Controls().Shapes[0]) + 1, after.indexOf(board.Controls().SPanel));
}

void BoardWindowTest::resizeStacksNumbersAndSwatches_data()
{
    // The heights are integer divisions of the window height, by 10 for the numbers and by 11 for
    // the swatches. At 768 that gives 76 (from 76.8) and 69 (from 69.8), so a few rows may stay
    // unused at the bottom.
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("numberHeight");
    QTest::addColumn<int>("swatchHeight");
    QTest::newRow("1000") << 1000 << 100 << 90;
    QTest::newRow("1080") << 1080 << 108 << 98;
    QTest::newRow("768") << 768 << 76 << 69;
    QTest::newRow("design 450") << 450 << 45 << 40;
}

void BoardWindowTest::resizeStacksNumbersAndSwatches()
{
    QFETCH(int, height);
    QFETCH(int, numberHeight);
    QFETCH(int, swatchHeight);
    TForm1 board(Silent());
    LayOut(board, QSize(1280, height));
    // Both side panels must be open before measuring, as the children of a closed one have width
    // 0.
    board.NPanelMouseMove();
    board.CPanelMouseMove();
    for (int i = 0; i < board.State().ShapeCount(); ++i) {
        // The children sit one pixel inside the panel's edge, which gives x = 1 and width 100 - 2
        // = 98. At height 768 the third number starts at y = 1 + 2 * 76 = 153.
        QCOMPARE(board.Controls().NumberPanels[i]->geometry(),
                 QRect(1, 1 + i * numberHeight, 98, numberHeight));
        QCOMPARE(board.Controls().NumberPanels[i]->caption(), QByteArray::number(i + 1));
    }
    for (int i = 0; i < board.State().ColorCount(); ++i)
        QCOMPARE(board.Controls().ColorPanels[i]->geometry(),
                 QRect(1, 1 + i * swatchHeight, 98, swatchHeight));
    // A TColor holds red in its lowest byte, so 0x000000FF is red, the first swatch; the last one
    // is black.
    QCOMPARE(board.Controls().ColorPanels.front()->color(), TColor(0x000000FF));
    QCOMPARE(board.Controls().ColorPanels.back()->color(), TColor(0x00000000));
}

void BoardWindowTest::lastNumberPanelCoversBottomEdgeWhenLittleIsLeft()
{
    TForm1 board(Silent());
    LayOut(board, QSize(800, 600)); // 600 / 10 leaves nothing below the last panel
    board.NPanelMouseMove();
    const QRect last = board.Controls().NumberPanels.back()->geometry();
    // The last panel starts at 1 + 9 * 60 = 541 and is 60 high, so its bottom row is 541 + 60 - 1
    // = 600, while the window's rows end at 599.
    QCOMPARE(last.bottom(), 600); // its own bottom edge lies past the window
    QImage strip = board.Controls().NPanel->grab().toImage();
    // Row 599 shows the last number panel's fill: that child covers the strip's own bottom edge,
    // and its own dark edge is cut off one row further down.
    QCOMPARE(strip.pixelColor(50, 599), QColor(255, 232, 208));

    // 605 / 10 is still 60, so the number panels keep their places. Row 600 is now the last
    // panel's dark edge, rows 601 to 603 are the strip's fill and row 604 is the strip's own edge.
    // The samples at x = 50 need the strip to stay open through the resize.
    board.resize(800, 605); // five rows left: the strip's own fill and edge show
    strip = board.Controls().NPanel->grab().toImage();
    QCOMPARE(board.Controls().NumberPanels.back()->geometry().bottom(), 600);
    QCOMPARE(strip.pixelColor(50, 600), ToQColor(Panel::EdgeDark));
    QCOMPARE(strip.pixelColor(50, 602), QColor(255, 232, 208));
    QCOMPARE(strip.pixelColor(50, 604), ToQColor(Panel::EdgeDark));
}

void BoardWindowTest::openingAnEdgePanelWidensItsChildren()
{
    TForm1 board(Silent());
    LayOut(board, QSize(1024, 768));
    // A child is as wide as its panel less one pixel on either side: 2 - 2 = 0 when closed, 100 -
    // 2 = 98 when open.
    QCOMPARE(board.Controls().NumberPanels[0]->width(), 0);
    board.NPanelMouseMove();
    QCOMPARE(board.Controls().NPanel->width(), 100);
    QCOMPARE(board.Controls().NumberPanels[0]->width(), 98);
    board.CPanelMouseMove();
    // The right panel grows inward, so its left side moves to 1024 - 100 = 924 while its right
    // side stays on the window's edge.
    QCOMPARE(board.Controls().CPanel->geometry(), QRect(924, 0, 100, 768));
    board.SPanelMouseMove();
    QCOMPARE(board.Controls().SPanel->geometry(), QRect(0, 0, 1024, 90));
    // One move over the bare board closes all three panels at once, and the numbers shrink back to
    // nothing with theirs.
    board.FormMouseMove();
    QCOMPARE(board.Controls().NPanel->width(), 2);
    QCOMPARE(board.Controls().CPanel->geometry(), QRect(1022, 0, 2, 768));
    QCOMPARE(board.Controls().SPanel->height(), 2);
    QCOMPARE(board.Controls().NumberPanels[0]->width(), 0);
}

void BoardWindowTest::designControlsAndFonts()
{
    // The board is neither shown nor resized here, so these are the geometries and fonts it has
    // straight from construction.
    TForm1 board(Silent());
    QCOMPARE(board.Controls().ShapeSquare->geometry(), QRect(128, 12, 65, 65));
    QCOMPARE(board.Controls().ShapeRoundSquare->geometry(), QRect(212, 12, 65, 65));
    QCOMPARE(board.Controls().ShapeCircle->geometry(), QRect(296, 12, 65, 65));
    QCOMPARE(board.Controls().BtnChangeColor->geometry(), QRect(384, 12, 241, 65));
    QCOMPARE(board.Controls().BtnInitialize->geometry(), QRect(636, 12, 241, 65));
    QCOMPARE(board.Controls().BtnChangeColor->captionText(), QStringLiteral("全部變一個顏色"));
    QCOMPARE(board.Controls().BtnInitialize->captionText(), QStringLiteral("回到原來的樣子"));
    for (Shape* sample : {board.Controls().ShapeSquare, board.Controls().ShapeRoundSquare,
                          board.Controls().ShapeCircle}) {
        // The three samples are green with a black outline one pixel wide, whereas the play shapes
        // checked below have pen width 0.
        QCOMPARE(sample->brushColor(), TColor(0x0000FF00));
        QCOMPARE(sample->penColor(), TColor(0));
        QCOMPARE(sample->penWidth(), 1);
    }
    for (Shape* shape : board.Controls().Shapes) {
        QCOMPARE(shape->size(), QSize(168, 168));
        QCOMPARE(shape->penWidth(), 0);
    }

    // QFontInfo describes the font that Qt really matched, not the one asked for, so this fails on
    // a machine where the family is not available. startsWith() accepts a family name with
    // something after it, and a failure prints the name found.
    const QFontInfo kai(board.Controls().BtnInitialize->font());
    QVERIFY2(kai.family().startsWith(QStringLiteral("AR PL UKai")), qPrintable(kai.family()));
    QCOMPARE(kai.pixelSize(), 27);
    QVERIFY(kai.bold());
    const QFontInfo numbers(board.Controls().NumberPanels[4]->font());
    QVERIFY2(numbers.family().startsWith(QStringLiteral("Lato")), qPrintable(numbers.family()));
    QCOMPARE(numbers.pixelSize(), 64);
    QCOMPARE(board.Controls().NumberPanels[4]->palette().color(QPalette::WindowText),
             QColor(0, 0, 128));
    const QFontInfo plain(board.font());
    QCOMPARE(plain.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(plain.pixelSize(), 11);
    // A swatch has no font of its own: it shows the right edge panel's, the board's.
    QCOMPARE(board.Controls().ColorPanels[0]->font().family(), DefaultSansFamily);
}

void BoardWindowTest::panelPaintsRaisedEdgeAndCaption()
{
    QWidget host;
    // The panel needs no window on the screen: grab() paints it into an image at the size given by
    // setGeometry().
    Panel panel(&host);
    panel.setGeometry(0, 0, 60, 40);
    // Read from the lowest byte up, 0x00D0E8FF is red 255, green 232 and blue 208, the fill
    // expected in the middle below.
    panel.setColor(0x00D0E8FF);
    const QImage plain = panel.grab().toImage();
    // The raised look is white on the left and top and dark on the right and bottom. The samples
    // lie away from the corners, where two edges meet; in a 60 by 40 panel the last column is 59
    // and the last row 39.
    QCOMPARE(plain.pixelColor(0, 20), QColor(Qt::white));
    QCOMPARE(plain.pixelColor(30, 0), QColor(Qt::white));
    QCOMPARE(plain.pixelColor(59, 20), ToQColor(Panel::EdgeDark));
    QCOMPARE(plain.pixelColor(30, 39), ToQColor(Panel::EdgeDark));
    QCOMPARE(plain.pixelColor(30, 20), QColor(255, 232, 208));

    panel.setFont(DesignFont(HeavySansFamily, 30, true));
    panel.setCaption("8");
    const QImage captioned = panel.grab().toImage();
    QCOMPARE(captioned.pixelColor(3, 3), QColor(255, 232, 208));
    // The digit's ink lies around the centre, in the panel's text colour.
    int ink = 0;
    // Counts pure black pixels in the middle 20 by 20 square. Blended pixels on the digit's
    // outline do not count, so the limit of 20 is far below the square's 400 pixels and does not
    // depend on the exact glyph.
    for (int y = 10; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            ink += captioned.pixelColor(x, y) == QColor(Qt::black);
    QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
}

void BoardWindowTest::captionIsClippedInsideTheEdge()
{
    QWidget host;
    Panel panel(&host);
    panel.setGeometry(0, 0, 30, 20);
    panel.setColor(0x00FFFFFF);
    // Type 64 pixels high cannot fit a panel 20 pixels high, so the caption would run over the
    // edges if it were not clipped.
    panel.setFont(DesignFont(HeavySansFamily, 64, true));
    panel.setCaption("10");
    const QImage image = panel.grab().toImage();
    // The two loops leave out the top right corner pixel (29, 0), where the white and the dark
    // edge meet.
    for (int x = 0; x < 29; ++x)
        QCOMPARE(image.pixelColor(x, 0), QColor(Qt::white));
    for (int y = 1; y < 20; ++y)
        QCOMPARE(image.pixelColor(29, y), ToQColor(Panel::EdgeDark));
}

void BoardWindowTest::shapePaintsItsKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("cornerFilled");
    QTest::addColumn<bool>("nearCornerFilled");
    // On a 168 pixel box, pixel (12, 12) is about 102 from the centre (84, 84), so outside a
    // circle of radius 84. From the corner arc's centre (21, 21) it is about 13, so inside a
    // rounded square. In the 200 by 100 box the square starts at x = 50 and covers neither sample.
    QTest::newRow("square") << int(TShapeType::stSquare) << QSize(168, 168) << true << true;
    QTest::newRow("rounded square")
        << int(TShapeType::stRoundSquare) << QSize(168, 168) << false << true;
    QTest::newRow("circle") << int(TShapeType::stCircle) << QSize(168, 168) << false << false;
    QTest::newRow("square in a wide box")
        << int(TShapeType::stSquare) << QSize(200, 100) << false << false;
}

// Corner: the box's top-left pixel. Near the corner: 12 pixels in from the
// figure's top-left along the diagonal, inside a rounded square's corner arc
// (radius 21) but outside a circle.
void BoardWindowTest::shapePaintsItsKind()
{
    QFETCH(int, kind);
    QFETCH(QSize, box);
    QFETCH(bool, cornerFilled);
    QFETCH(bool, nearCornerFilled);
    QWidget host;
    // The host paints itself white, so a pixel that the figure leaves free cannot be taken for
    // red.
    host.setAutoFillBackground(true);
    host.setPalette(QPalette(Qt::white));
    host.resize(box);
    Shape shape(&host);
    shape.resize(box);
    shape.setKind(TShapeType(kind));
    shape.setBrushColor(0x000000FF);
    // Pen and brush share one colour, so the outline cannot be mistaken for a gap in the figure.
    shape.setPenColor(0x000000FF);
    shape.setPenWidth(0);
    const QImage image = host.grab().toImage();
    const QColor red(255, 0, 0);
    QVERIFY2((image.pixelColor(0, 0) == red) == cornerFilled,
             qPrintable(image.pixelColor(0, 0).name()));
    QCOMPARE(image.pixelColor(12, 12) == red, nearCornerFilled);
    const int side = std::min(box.width(), box.height());
    const QPoint centre(box.width() / 2, box.height() / 2);
    QCOMPARE(image.pixelColor(centre), red);
    // The figure is the largest centred one: its extent along the middle row.
    int left = 0;
    // Walks in from the left to the first pure red pixel. The 200 by 100 box should give (200 -
    // 100) / 2 = 50; one pixel either way is allowed for a blended outline. With no red in the
    // row, left ends at the box's width and the check fails.
    while (left < box.width() && image.pixelColor(left, centre.y()) != red)
        ++left;
    QVERIFY2(qAbs(left - (box.width() - side) / 2) <= 1, qPrintable(QString::number(left)));
}

void BoardWindowTest::closedBoardShowsStripsOnPaleBlue()
{
    TForm1 board(Silent());
    LayOut(board, QSize(640, 480));
    // One visible shape, moved to (300, 300), covers 300 to 467 both ways. That keeps it clear of
    // the background and strip samples, and puts its centre at 300 + 84 = 384.
    board.ShowShapes(1);
    board.Controls().Shapes[0]->move(300, 300);
    const QImage image = board.grab().toImage();
    QCOMPARE(image.pixelColor(320, 100), QColor(218, 218, 255));
    // A closed strip is just its two edges, one white and one dark line with no fill between them;
    // column 2 already belongs to the board.
    QCOMPARE(image.pixelColor(0, 200), QColor(Qt::white));
    QCOMPARE(image.pixelColor(1, 200), ToQColor(Panel::EdgeDark));
    QCOMPARE(image.pixelColor(638, 200), QColor(Qt::white));
    QCOMPARE(image.pixelColor(639, 200), ToQColor(Panel::EdgeDark));
    QCOMPARE(image.pixelColor(320, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(320, 1), ToQColor(Panel::EdgeDark));
    QCOMPARE(image.pixelColor(2, 200), QColor(218, 218, 255));
    QCOMPARE(image.pixelColor(384, 384), QColor(255, 0, 0));
}

// Widgets need an application object, which this macro creates before it runs the test slots.
QTEST_MAIN(BoardWindowTest)
#include "test_board_window.moc"
