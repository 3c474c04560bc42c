// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "big5/big5_qt.h"
#include "board/palette.h"
#include "board/panel.h"
#include "board/shape.h"
#include "board/touch_reach.h"
#include "board_fixture.h"
#include "edge_state.h"
#include "touch_screen.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <qpa/qwindowsysteminterface.h>

namespace
{

QString Line(const char* utf8)
{
    return SpokenLine(QString::fromUtf8(utf8));
}
QString Spoken(const Text& text)
{
    return RecordingVoiceClient::TextLine(text);
}
QString Turn(int colour)
{
    return Spoken(ToBig5(QStringLiteral("變")) + ColorNames[colour]);
}
const QString Stop = QStringLiteral("stop");

QPoint Centre(const QWidget* w)
{
    return QPoint(w->width() / 2, w->height() / 2);
}

constexpr EdgeState AllOpen{100, 100, 90};

// A point of the bare board, away from every shape of the starting look.
constexpr QPoint BareBoard(650, 120);

// A mouse event as Windows makes it of a touch, and Qt for Windows passes
// it on: from the touch screen, after the touch itself.
void MouseFromTouch(QWindow* window, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent made(type, at, at, window->mapToGlobal(at), button, held, {}, TestTouchScreen());
    QCoreApplication::sendEvent(window, &made);
}

// A touch as a platform plug-in reports it, with the contact's size, which
// Qt Test's touches leave out.
void TouchWithContact(QWindow* window, QEventPoint::State state, QPointF at, QSizeF contact)
{
    QWindowSystemInterface::TouchPoint point;
    point.id = 0;
    point.state = state;
    point.area = QRectF(QPointF(), contact);
    point.area.moveCenter(window->mapToGlobal(at));
    QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, TestTouchScreen(), {point});
}

int LongPress()
{
    return QGuiApplication::styleHints()->mousePressAndHoldInterval();
}

} // namespace

// Touches go through Qt's own touch entry into the board's window, as a
// touch screen's platform plug-in hands them on.
class InputTouchTest : public QObject
{
    Q_OBJECT
private slots:
    void tenFingersDragTenShapes();
    void dragGoesPastTheEdgesAndOverAStrip();
    void stillTouchRecoloursOnce_data();
    void stillTouchRecoloursOnce();
    void longPressRecoloursOnceWhileHeld();
    void landingBringsTheShapeToTheFront();
    void edgeOpensAndTheLiftChooses_data();
    void edgeOpensAndTheLiftChooses();
    void contactAreaReachesTheEdge_data();
    void contactAreaReachesTheEdge();
    void reachOfAnEdge_data();
    void reachOfAnEdge();
    void quickTapsOnAnOpenPanel_data();
    void quickTapsOnAnOpenPanel();
    void fingerOnTheBareBoardClosesThePanels();
    void panelAFingerIsOnStaysOpen();
    void mouseAndFingersDragDifferentShapes();
    void aHeldShapeIsNotTakenByTheOther_data();
    void aHeldShapeIsNotTakenByTheOther();
    void mouseMadeOfTouchesDoesNotActAgain();
    void eleventhFingerIsIgnored();
    void dragGoesOnWhileTheShapeIsHidden();
    void cancelledTouchesDoNothing();
    void fingerWhoseLiftWasLostIsForgotten();
};

void InputTouchTest::tenFingersDragTenShapes()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Fingers fingers(f.window());
    // Every finger its own path: each step moves all ten, each differently.
    const auto step = [](int i) { return QPoint(15 + i, 13 - 3 * i); };
    std::vector<QPoint> start, at;
    for (int i = 0; i < board.State().ShapeCount(); ++i) {
        Shape* shape = board.Controls().Shapes[i];
        start.push_back(shape->pos());
        at.push_back(f.at(shape, QPoint(20 + 10 * i, 100 - 5 * i)));
        QCOMPARE(board.childAt(at[i]), shape);
        fingers.press(i, at[i]);
    }
    fingers.commit();
    for (int n = 1; n <= 4; ++n) {
        for (int i = 0; i < board.State().ShapeCount(); ++i)
            fingers.move(i, at[i] += step(i));
        fingers.commit();
        for (int i = 0; i < board.State().ShapeCount(); ++i)
            QCOMPARE(board.Controls().Shapes[i]->pos(), start[i] + n * step(i));
    }
    // Fingers lift one by one; the others go on.
    fingers.release(3, at[3]).commit();
    fingers.move(4, at[4] += QPoint(-60, 0)).commit();
    QCOMPARE(board.Controls().Shapes[4]->pos(), start[4] + 4 * step(4) + QPoint(-60, 0));
    QCOMPARE(board.Controls().Shapes[3]->pos(), start[3] + 4 * step(3));
    for (int i = 0; i < board.State().ShapeCount(); ++i) {
        if (i != 3)
            fingers.release(i, at[i]);
    }
    fingers.commit();
    for (int i = 0; i < board.State().ShapeCount(); ++i)
        QCOMPARE(board.Controls().Shapes[i]->pos(),
                 start[i] + 4 * step(i) + (i == 4 ? QPoint(-60, 0) : QPoint()));
    QVERIFY(!board.Drag().Dragging());        // no mouse drag made of them
    QCOMPARE(f.voice.calls(), QStringList()); // dragging is silent
    for (int i = 0; i < board.State().ShapeCount(); ++i)
        QCOMPARE(board.Controls().Shapes[i]->brushColor(), board.State().ShapeColors()[i]);
}

void InputTouchTest::dragGoesPastTheEdgesAndOverAStrip()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[4]; // at 128, 308
    const QPoint grab = f.at(shape, QPoint(84, 84));
    Fingers fingers(f.window());
    fingers.press(0, grab).commit();
    fingers.move(0, QPoint(1, grab.y())).commit();
    QCOMPARE(shape->pos(), QPoint(1 - 84, 308));
    QCOMPARE(Edges(board), AllClosed); // the finger holds the shape, not the strip
    fingers.move(0, QPoint(-200, -50)).commit();
    QCOMPARE(shape->pos(), QPoint(-284, -134));
    fingers.release(0, QPoint(-200, -50)).commit();
    QCOMPARE(shape->pos(), QPoint(-284, -134));
    QCOMPARE(Edges(board), AllClosed);
}

void InputTouchTest::stillTouchRecoloursOnce_data()
{
    // Where the finger goes between landing and lifting, from where it landed.
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to"); // the same where nothing answers
    QTest::newRow("still, grey to red") << QList<QPoint>{} << 9 << 0;
    QTest::newRow("still, black to orange") << QList<QPoint>{} << 10 << 1;
    QTest::newRow("wobbling a few pixels") << QList<QPoint>{{4, 0}, {-3, 5}, {6, 6}} << 0 << 1;
    QTest::newRow("there and back is a drag") << QList<QPoint>{{20, 0}, {40, 0}, {0, 0}} << 0 << 0;
}

void InputTouchTest::stillTouchRecoloursOnce()
{
    QFETCH(QList<QPoint>, path);
    QFETCH(int, from);
    QFETCH(int, to);
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[9];
    shape->setBrushColor(Colors[from]);
    shape->setPenColor(Colors[from]);
    const QPoint start = shape->pos();
    const QPoint on = f.at(shape, QPoint(84, 84));
    Fingers fingers(f.window());
    fingers.press(0, on).commit(false);
    for (const QPoint step : path)
        fingers.move(0, on + step).commit(false);
    QVERIFY(!board.Drag().Dragging());
    QCOMPARE(f.voice.calls(), QStringList()); // it is the lift that answers
    fingers.release(0, on + (path.isEmpty() ? QPoint() : path.last())).commit();
    QCOMPARE(f.voice.calls(), to != from ? (QStringList{Stop, Turn(to)}) : QStringList());
    QCOMPARE(shape->brushColor(), Colors[to]);
    QCOMPARE(shape->penColor(), Colors[to]);
    QCOMPARE(shape->pos(), start); // a tap never nudges the shape
    for (int i = 0; i < 9; ++i)
        QCOMPARE(board.Controls().Shapes[i]->brushColor(), board.State().ShapeColors()[i]);
}

void InputTouchTest::longPressRecoloursOnceWhileHeld()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[9]; // grey
    const QPoint start = shape->pos();
    const QPoint on = f.at(shape, QPoint(84, 84));
    Fingers fingers(f.window());
    fingers.press(0, on).commit();
    QTRY_COMPARE(f.voice.calls(), (QStringList{Stop, Turn(0)}));
    QCOMPARE(shape->brushColor(), Colors[0]);
    // Held twice as long again, with a small wobble: still only once.
    fingers.move(0, on + QPoint(3, 2)).commit();
    QTest::qWait(2 * LongPress());
    QCOMPARE(f.voice.calls(), (QStringList{Stop, Turn(0)}));
    // Answered, the same finger still drags it, and its lift says nothing more.
    fingers.move(0, on + QPoint(50, -40)).commit();
    QCOMPARE(shape->pos(), start + QPoint(50, -40));
    fingers.release(0, on + QPoint(50, -40)).commit();
    QCOMPARE(f.voice.calls(), (QStringList{Stop, Turn(0)}));
    QCOMPARE(shape->brushColor(), Colors[0]);
}

void InputTouchTest::landingBringsTheShapeToTheFront()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* lower = board.Controls().Shapes[1];
    Shape* upper = board.Controls().Shapes[5];
    lower->move(300, 300);
    upper->move(350, 350);
    const QPoint overlap(400, 400);
    QCOMPARE(board.childAt(overlap), upper);
    Fingers fingers(f.window());
    fingers.press(0, QPoint(310, 310)).commit();
    QCOMPARE(board.childAt(overlap), lower);
    const QObjectList order = board.children();
    QCOMPARE(order.indexOf(lower) + 1, order.indexOf(board.Controls().SPanel));
    fingers.release(0, QPoint(310, 310)).commit();
    // A finger landing where they overlap takes the lower one, on top since.
    fingers.press(1, overlap).commit();
    fingers.move(1, overlap + QPoint(30, 30)).commit();
    QCOMPARE(lower->pos(), QPoint(330, 330));
    QCOMPARE(upper->pos(), QPoint(350, 350));
}

void InputTouchTest::edgeOpensAndTheLiftChooses_data()
{
    // Where the finger lands, given from the edge it is near (a negative
    // coordinate counts from the window's far side), and the item it lifts
    // on: a number panel "number N", a swatch "swatch N", or an object name;
    // "here number N" lands level with that number panel and lifts there.
    QTest::addColumn<QPoint>("landing");
    QTest::addColumn<QString>("lift");
    QTest::addColumn<EdgeState>("opened");
    QTest::addColumn<QStringList>("spoken");
    const EdgeState left{100, 2, 2}, right{2, 100, 2}, top{2, 2, 90};
    QTest::newRow("left strip, number 7")
        << QPoint(0, 300) << "number 7" << left << QStringList{Stop, Line("7")};
    QTest::newRow("near the left edge, number 1")
        << QPoint(20, 30) << "number 1" << left << QStringList{Stop, Line("1")};
    QTest::newRow("near the left edge, number 10")
        << QPoint(12, -20) << "number 10" << left << QStringList{Stop, Line("十")};
    QTest::newRow("right strip, swatch 0")
        << QPoint(-1, 400) << "swatch 0" << right << QStringList{Stop, Spoken(ColorNames[0])};
    QTest::newRow("near the right edge, swatch 8")
        << QPoint(-20, 200) << "swatch 8" << right << QStringList{Stop, Spoken(ColorNames[8])};
    QTest::newRow("top strip, square")
        << QPoint(600, 0) << "ShapeSquare" << top << QStringList{Stop, Line("正方形")};
    QTest::newRow("near the top edge, rounded square")
        << QPoint(500, 20) << "ShapeRoundSquare" << top << QStringList{Stop, Line("圓角方形")};
    QTest::newRow("near the top edge, circle")
        << QPoint(300, 10) << "ShapeCircle" << top << QStringList{Stop, Line("圓形")};
    QTest::newRow("near the top edge, all one colour")
        << QPoint(700, 15) << "BtnChangeColor" << top << QStringList{Stop, Line("改變顏色")};
    QTest::newRow("near the top edge, back to the start")
        << QPoint(700, 15) << "BtnInitialize" << top
        << QStringList{Stop, Line("十"), Stop, Line("回到原來的樣子")};
    QTest::newRow("lifting where it landed, on number 4")
        << QPoint(20, 0) << "here number 4" << left << QStringList{Stop, Line("4")};
    QTest::newRow("lifting on the left panel's own edge")
        << QPoint(10, 300) << "NPanel" << left << QStringList{};
    QTest::newRow("lifting on the bare board")
        << QPoint(10, 300) << "board" << left << QStringList{};
    QTest::newRow("lifting on another open panel's item")
        << QPoint(-10, 300) << "BtnChangeColor" << AllOpen << QStringList{};
}

void InputTouchTest::edgeOpensAndTheLiftChooses()
{
    QFETCH(QPoint, landing);
    QFETCH(QString, lift);
    QFETCH(EdgeState, opened);
    QFETCH(QStringList, spoken);
    RecordedBoard f;
    TForm1& board = *f.board;
    board.SetShapeKind(TShapeType::stRoundRect);
    board.ShowShapes(3);
    if (opened == AllOpen) {
        board.NPanelMouseMove();
        board.SPanelMouseMove();
    }
    f.voice.clear();
    QStringList words = lift.split(QLatin1Char(' '));
    const bool here = words[0] == QLatin1String("here");
    if (here)
        words.removeFirst();
    // Where each item lies once its panel is open.
    const auto itemPoint = [&]() -> QPoint {
        if (words[0] == QLatin1String("number"))
            return f.at(board.Controls().NumberPanels[words[1].toInt() - 1], QPoint(40, 20));
        if (words[0] == QLatin1String("swatch"))
            return f.at(board.Controls().ColorPanels[words[1].toInt()], QPoint(40, 20));
        if (words[0] == QLatin1String("NPanel"))
            return QPoint(0, 300);
        if (words[0] == QLatin1String("board"))
            return BareBoard;
        const auto* item = board.findChild<QWidget*>(lift);
        return item ? f.at(item, Centre(item)) : QPoint(-1, -1);
    };
    QPoint at(landing.x() < 0 ? board.width() + landing.x() : landing.x(),
              landing.y() < 0 ? board.height() + landing.y() : landing.y());
    if (here)
        at.setY(itemPoint().y()); // the rows' heights are set, closed or open
    Fingers fingers(f.window());
    fingers.press(0, at).commit();
    QCOMPARE(Edges(board), opened);
    QCOMPARE(f.voice.calls(), QStringList()); // opening is silent
    const QPoint liftAt = here ? at : itemPoint();
    // Sliding there on the way, as a finger would.
    fingers.move(0, (at + liftAt) / 2).commit();
    fingers.move(0, liftAt).commit();
    QCOMPARE(f.voice.calls(), QStringList()); // it is the lift that chooses
    fingers.release(0, liftAt).commit();
    QCOMPARE(f.voice.calls(), spoken);
    QCOMPARE(Edges(board), opened); // choosing is no reason to close
    QVERIFY(!board.Drag().Dragging());
}

void InputTouchTest::contactAreaReachesTheEdge_data()
{
    // A touch 40 pixels from the left edge, beyond the margin, level with number 4.
    QTest::addColumn<QSizeF>("contact");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("shown");
    QTest::newRow("no contact size") << QSizeF() << 2 << 10;
    QTest::newRow("a fingertip's contact") << QSizeF(30, 30) << 2 << 10;
    QTest::newRow("a contact reaching the edge") << QSizeF(90, 70) << 100 << 4;
}

void InputTouchTest::contactAreaReachesTheEdge()
{
    QFETCH(QSizeF, contact);
    QFETCH(int, left);
    QFETCH(int, shown);
    RecordedBoard f;
    const QPointF at(40, f.at(f.board->Controls().NumberPanels[3], QPoint(0, 20)).y());
    QCOMPARE(f.board->childAt(at.toPoint()), nullptr);
    TouchWithContact(f.window(), QEventPoint::State::Pressed, at, contact);
    QCOMPARE(f.board->Controls().NPanel->width(), left);
    TouchWithContact(f.window(), QEventPoint::State::Released, at, contact);
    QCOMPARE(ShownCount(*f.board), shown);
}

void InputTouchTest::reachOfAnEdge_data()
{
    // On a window of 1000 x 800: the margin, and a contact area wider than it.
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QSizeF>("diameters");
    QTest::addColumn<int>("edge");
    const QSizeF none;
    const int left = int(BoardEdge::Left), right = int(BoardEdge::Right), top = int(BoardEdge::Top),
              nothing = int(BoardEdge::None);
    QTest::newRow("on the left pixel") << QPointF(0, 400) << none << left;
    QTest::newRow("within the margin") << QPointF(TouchEdgeMargin, 400) << none << left;
    QTest::newRow("beyond the margin") << QPointF(TouchEdgeMargin + 1, 400) << none << nothing;
    QTest::newRow("right, within the margin") << QPointF(999 - 20, 400) << none << right;
    QTest::newRow("right, past the last pixel") << QPointF(999.6, 400) << none << right;
    QTest::newRow("top, within the margin") << QPointF(500, 10) << none << top;
    QTest::newRow("bottom opens nothing") << QPointF(500, 799) << none << nothing;
    QTest::newRow("a wide contact reaches further") << QPointF(40, 400) << QSizeF(90, 60) << left;
    QTest::newRow("a wide contact, still too far") << QPointF(50, 400) << QSizeF(90, 60) << nothing;
    QTest::newRow("corner, nearer the top") << QPointF(15, 5) << none << top;
    QTest::newRow("corner, as near to both") << QPointF(8, 8) << none << left;
    QTest::newRow("top right corner, nearer the side") << QPointF(995, 10) << none << right;
}

void InputTouchTest::reachOfAnEdge()
{
    QFETCH(QPointF, at);
    QFETCH(QSizeF, diameters);
    QFETCH(int, edge);
    QCOMPARE(int(EdgeWithinReach(at, diameters, QSizeF(1000, 800))), edge);
}

void InputTouchTest::quickTapsOnAnOpenPanel_data()
{
    // Two taps right after each other, at points of two items a few pixels
    // apart (a negative coordinate counts from the item's far edge).
    QTest::addColumn<QString>("first");
    QTest::addColumn<QPoint>("firstAt");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QPoint>("secondAt");
    QTest::addColumn<QStringList>("spoken");
    const auto colour = [](int i) { return Spoken(ColorNames[i]); };
    QTest::newRow("number panel, then the one below")
        << "number 5" << QPoint(40, -2) << "number 6" << QPoint(40, 1)
        << QStringList{Stop, Line("5"), Stop, Line("6")};
    QTest::newRow("number panel, then the one above")
        << "number 10" << QPoint(60, 1) << "number 9" << QPoint(60, -2)
        << QStringList{Stop, Line("十"), Stop, Line("9")};
    QTest::newRow("swatch, then the one below")
        << "swatch 3" << QPoint(40, -1) << "swatch 4" << QPoint(40, 2)
        << QStringList{Stop, colour(3), Stop, colour(4)};
    QTest::newRow("same number panel twice")
        << "number 5" << QPoint(40, 20) << "number 5" << QPoint(42, 22)
        << QStringList{Stop, Line("5"), Stop, Line("5")};
    QTest::newRow("big button, then the next")
        << "BtnChangeColor" << QPoint(-2, 30) << "BtnInitialize" << QPoint(1, 30)
        << QStringList{Stop, Line("改變顏色"), Stop, Line("十"), Stop, Line("回到原來的樣子")};
}

void InputTouchTest::quickTapsOnAnOpenPanel()
{
    QFETCH(QString, first);
    QFETCH(QPoint, firstAt);
    QFETCH(QString, second);
    QFETCH(QPoint, secondAt);
    QFETCH(QStringList, spoken);
    RecordedBoard f;
    TForm1& board = *f.board;
    // Opened by the mouse, so the taps are the first touches of the panels.
    QTest::mouseMove(f.window(), QPoint(1, 300));
    QTest::mouseMove(f.window(), QPoint(board.width() - 1, 300));
    QTest::mouseMove(f.window(), QPoint(500, 1));
    QCOMPARE(Edges(board), AllOpen);
    const auto widget = [&board](const QString& name) -> QWidget* {
        const QStringList words = name.split(QLatin1Char(' '));
        if (words.size() == 1)
            return board.findChild<QWidget*>(name);
        const int n = words[1].toInt();
        return words[0] == QLatin1String("number") ? board.Controls().NumberPanels[n - 1]
                                                   : board.Controls().ColorPanels[n];
    };
    const auto place = [&](const QString& name, QPoint at) {
        const QWidget* w = widget(name);
        return f.at(w, QPoint(at.x() < 0 ? w->width() + at.x() : at.x(),
                              at.y() < 0 ? w->height() + at.y() : at.y()));
    };
    const QPoint from = place(first, firstAt);
    const QPoint to = place(second, secondAt);
    QCOMPARE(board.childAt(from), widget(first));
    QCOMPARE(board.childAt(to), widget(second));
    f.voice.clear();
    Fingers fingers(f.window());
    fingers.tap(0, from);
    fingers.tap(1, to);
    QCOMPARE(f.voice.calls(), spoken);
    QCOMPARE(Edges(board), AllOpen);
}

void InputTouchTest::fingerOnTheBareBoardClosesThePanels()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    board.NPanelMouseMove();
    board.CPanelMouseMove();
    board.SPanelMouseMove();
    Fingers fingers(f.window());
    // A finger on a shape, as the mouse over one, closes nothing; it drags
    // it, so that no long press answers however slowly the test runs.
    const QPoint onShape = f.at(board.Controls().Shapes[0], QPoint(50, 50));
    fingers.press(0, onShape).commit();
    QCOMPARE(Edges(board), AllOpen);
    fingers.move(0, onShape + QPoint(0, 30)).commit();
    fingers.press(1, BareBoard).commit();
    QCOMPARE(Edges(board), AllClosed);
    fingers.release(1, BareBoard).commit();
    // Sliding on from the board to an edge opens nothing, as a mouse drag does.
    fingers.press(2, BareBoard).commit();
    fingers.move(2, QPoint(1, 300)).commit();
    fingers.move(2, QPoint(0, 310)).commit();
    fingers.release(2, QPoint(0, 310)).commit();
    QCOMPARE(Edges(board), AllClosed);
    QCOMPARE(f.voice.calls(), QStringList());
}

void InputTouchTest::panelAFingerIsOnStaysOpen()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Fingers fingers(f.window());
    fingers.press(0, QPoint(5, 300)).commit();
    fingers.press(1, QPoint(500, 5)).commit();
    QCOMPARE(Edges(board), (EdgeState{100, 2, 90}));
    // Neither another finger nor the mouse on the bare board closes them.
    fingers.press(2, BareBoard).commit();
    fingers.move(2, BareBoard + QPoint(30, 10)).commit();
    QTest::mouseMove(f.window(), BareBoard + QPoint(-20, 20));
    QCOMPARE(Edges(board), (EdgeState{100, 2, 90}));
    // The left finger lifts on number 2; its panel closes at the next move
    // over the board, the top one still held.
    const QPoint two = f.at(board.Controls().NumberPanels[1], QPoint(50, 30));
    fingers.move(0, two).commit();
    fingers.release(0, two).commit();
    QCOMPARE(ShownCount(board), 2);
    QTest::mouseMove(f.window(), BareBoard);
    QCOMPARE(Edges(board), (EdgeState{2, 2, 90}));
    fingers.release(1, QPoint(500, 5)).commit();
    fingers.move(2, BareBoard).commit();
    QCOMPARE(Edges(board), AllClosed);
}

void InputTouchTest::mouseAndFingersDragDifferentShapes()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* byMouse = board.Controls().Shapes[4];
    Shape* byFinger = board.Controls().Shapes[9];
    const QPoint mouseStart = byMouse->pos();
    const QPoint fingerStart = byFinger->pos();
    const QPoint mouseGrip = f.at(byMouse, QPoint(30, 30));
    const QPoint fingerGrip = f.at(byFinger, QPoint(100, 60));
    Fingers fingers(f.window());
    QTest::mousePress(f.window(), Qt::LeftButton, {}, mouseGrip);
    fingers.press(0, fingerGrip).commit();
    for (int step = 1; step <= 3; ++step) {
        QTest::mouseMove(f.window(), mouseGrip + step * QPoint(20, -10));
        fingers.move(0, fingerGrip + step * QPoint(-15, -25)).commit();
        QCOMPARE(byMouse->pos(), mouseStart + step * QPoint(20, -10));
        QCOMPARE(byFinger->pos(), fingerStart + step * QPoint(-15, -25));
    }
    fingers.release(0, fingerGrip + 3 * QPoint(-15, -25)).commit();
    QVERIFY(board.Drag().Dragging()); // the finger's lift is not the mouse's
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, mouseGrip + 3 * QPoint(20, -10));
    QVERIFY(!board.Drag().Dragging());
    QCOMPARE(f.voice.calls(), QStringList());
}

void InputTouchTest::aHeldShapeIsNotTakenByTheOther_data()
{
    QTest::addColumn<bool>("fingerFirst");
    QTest::newRow("a finger holds it, the mouse presses it") << true;
    QTest::newRow("the mouse holds it, a finger lands on it") << false;
}

void InputTouchTest::aHeldShapeIsNotTakenByTheOther()
{
    QFETCH(bool, fingerFirst);
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[9];
    const QPoint start = shape->pos();
    const QPoint fingerGrip = f.at(shape, QPoint(40, 40));
    const QPoint mouseGrip = f.at(shape, QPoint(120, 120));
    Fingers fingers(f.window());
    const auto mouseDown = [&] { QTest::mousePress(f.window(), Qt::LeftButton, {}, mouseGrip); };
    const auto fingerDown = [&] { fingers.press(0, fingerGrip).commit(); };
    if (fingerFirst) {
        fingerDown();
        mouseDown();
        QVERIFY(!board.Drag().Dragging());
    } else {
        mouseDown();
        fingerDown();
        QVERIFY(board.Drag().Dragging());
    }
    // Whoever came second moves first: the shape follows only the first.
    QTest::mouseMove(f.window(), mouseGrip + QPoint(200, 0));
    QCOMPARE(shape->pos(), fingerFirst ? start : start + QPoint(200, 0));
    fingers.move(0, fingerGrip + QPoint(0, -150)).commit();
    QCOMPARE(shape->pos(), fingerFirst ? start + QPoint(0, -150) : start + QPoint(200, 0));
    QTest::mouseMove(f.window(), mouseGrip + QPoint(210, 0));
    QCOMPARE(shape->pos(), fingerFirst ? start + QPoint(0, -150) : start + QPoint(210, 0));
    fingers.release(0, fingerGrip + QPoint(0, -150)).commit();
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, mouseGrip + QPoint(210, 0));
    QVERIFY(!board.Drag().Dragging());
    QCOMPARE(f.voice.calls(), QStringList()); // the finger moved: no tap
}

void InputTouchTest::mouseMadeOfTouchesDoesNotActAgain()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    QWindow* window = f.window();
    Fingers fingers(window);
    // On a number panel: one tap, one click.
    board.NPanelMouseMove();
    const QPoint five = f.at(board.Controls().NumberPanels[4], QPoint(40, 20));
    f.voice.clear();
    fingers.press(1, five).commit();
    MouseFromTouch(window, QEvent::MouseButtonPress, five);
    fingers.release(1, five).commit();
    MouseFromTouch(window, QEvent::MouseButtonRelease, five);
    QCOMPARE(f.voice.calls(), (QStringList{Stop, Line("5")}));
    // Hovering where the finger lifted closes nothing: it is no mouse.
    MouseFromTouch(window, QEvent::MouseMove, BareBoard);
    QCOMPARE(Edges(board), (EdgeState{100, 2, 2}));
    // The mouse itself still works.
    QTest::mouseMove(window, BareBoard);
    QCOMPARE(Edges(board), AllClosed);
}

void InputTouchTest::eleventhFingerIsIgnored()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    board.NPanelMouseMove();
    Fingers fingers(f.window());
    for (int i = 0; i < board.State().ShapeCount(); ++i)
        fingers.press(i, f.at(board.Controls().Shapes[i], QPoint(84, 84)));
    fingers.commit();
    fingers.press(10, BareBoard).commit();
    QCOMPARE(Edges(board), (EdgeState{100, 2, 2}));
    // Once one lifts, another finger counts again.
    fingers.release(0, f.at(board.Controls().Shapes[0], QPoint(84, 84))).commit();
    fingers.release(10, BareBoard).commit();
    fingers.press(11, BareBoard).commit();
    QCOMPARE(Edges(board), AllClosed);
}

void InputTouchTest::dragGoesOnWhileTheShapeIsHidden()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[9];
    const QPoint start = shape->pos();
    const QPoint grab = f.at(shape, QPoint(84, 84));
    Fingers fingers(f.window());
    fingers.press(0, grab).commit();
    QTest::keyClick(f.window(), Qt::Key_1);
    QVERIFY(!shape->isVisibleTo(&board));
    fingers.move(0, grab + QPoint(50, 20)).commit();
    QCOMPARE(shape->pos(), start + QPoint(50, 20));
    QTest::keyClick(f.window(), Qt::Key_0);
    fingers.move(0, grab + QPoint(80, 60)).commit();
    QCOMPARE(shape->pos(), start + QPoint(80, 60));
    fingers.release(0, grab + QPoint(80, 60)).commit();
    // A shape hidden under a still finger says nothing when it lifts.
    f.voice.clear();
    const QPoint on = f.at(shape, QPoint(84, 84));
    fingers.press(1, on).commit(false);
    QTest::keyClick(f.window(), Qt::Key_1);
    fingers.release(1, on).commit();
    QCOMPARE(f.voice.calls(), (QStringList{Stop, Line("1")}));
}

void InputTouchTest::cancelledTouchesDoNothing()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[9];
    const QPoint start = shape->pos();
    const QPoint on = f.at(shape, QPoint(84, 84));
    Fingers fingers(f.window());
    fingers.press(0, on).press(1, QPoint(5, 300)).commit();
    QCOMPARE(board.Controls().NPanel->width(), 100);
    // The system takes the touches away (a gesture of its own, a dialog).
    QWindowSystemInterface::handleTouchCancelEvent<QWindowSystemInterface::SynchronousDelivery>(
        f.window(), TestTouchScreen());
    QTest::qWait(2 * LongPress()); // no long press either
    QCOMPARE(f.voice.calls(), QStringList());
    QCOMPARE(shape->brushColor(), Colors[9]);
    // The mouse may take the shape, and closes the panel from the board.
    QTest::mousePress(f.window(), Qt::LeftButton, {}, on);
    QVERIFY(board.Drag().Dragging());
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, on);
    QTest::mouseMove(f.window(), BareBoard);
    QCOMPARE(Edges(board), AllClosed);
    QCOMPARE(shape->pos(), start);
}

void InputTouchTest::fingerWhoseLiftWasLostIsForgotten()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[9];
    const QPoint start = shape->pos();
    const QPoint on = f.at(shape, QPoint(84, 84));
    Fingers(f.window()).press(0, on).commit();
    // The next touch comes alone: the screen has no finger 0 any more.
    Fingers fingers(f.window());
    fingers.press(1, on).commit();
    fingers.move(1, on + QPoint(0, -100)).commit();
    QCOMPARE(shape->pos(), start + QPoint(0, -100));
    fingers.release(1, on + QPoint(0, -100)).commit();
    QTest::mousePress(f.window(), Qt::LeftButton, {}, on + QPoint(0, -100));
    QVERIFY(board.Drag().Dragging());
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, on + QPoint(0, -100));
}

QTEST_MAIN(InputTouchTest)
#include "test_input_touch.moc"
