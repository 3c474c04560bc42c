// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "big5/big5_qt.h"
#include "board/palette.h"
#include "board/panel.h"
#include "board/shape.h"
#include "board_fixture.h"

namespace
{

// Builds an expected voice entry from a UTF-8 literal by passing it through SpokenLine, so that
// the tests can compare it directly with the entries of voice.calls().
QString Line(const char* utf8)
{
    return SpokenLine(QString::fromUtf8(utf8));
}
// Does the same for a Text taken from the program's own tables, such as ColorNames. It uses the
// recording client's own conversion, so expected and recorded lines have the same form.
QString Spoken(const Text& text)
{
    return RecordingVoiceClient::TextLine(text);
}

// The result is in the widget's own coordinates and must go through the fixture's at() before it
// is used as a point of the window.
QPoint Centre(const QWidget* w)
{
    return QPoint(w->width() / 2, w->height() / 2);
}

// Counts the double clicks Qt reports to one widget.
class DoubleClicks : public QObject
{
public:
    // The watched widget becomes the parent, so an instance on the stack has to be destroyed
    // before that widget. quickSecondClick ensures this by declaring it after the board; in the
    // other order the widget would delete an object it does not own.
    explicit DoubleClicks(QWidget* watched) : QObject(watched)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 0 or 1. An event filter sees an event before its target does, so the
        // double click is counted whatever the widget then does with it.
        count += event->type() == QEvent::MouseButtonDblClick;
        // Returning false lets the event go on to the widget. Returning true would swallow the
        // very input whose effect the test checks.
        return false;
    }
};

// Two clicks of `button` at two points of the board window, the second
// within the double-click time of the first. Qt Test spaces its clicks
// beyond that time; the second is brought back right after the first.
void QuickClicks(QWindow* window, Qt::MouseButton button, QPoint first, QPoint second)
{
    QTest::mouseClick(window, button, {}, first);
    // Qt Test stamps its events from this simulated clock, so no real waiting is involved. The
    // step back has to come between the two clicks: earlier it would not bring them together,
    // later it would come too late for the second press.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    QTest::mouseClick(window, button, {}, second);
}

} // namespace

// Mouse input goes through the board's window, so Qt's own hit-testing,
// grabbing and double-click detection decide who gets each event.
class InputMouseTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests. A slot ending in _data fills a table for the slot
    // of the same name, which then runs once per row. Each test builds its own RecordedBoard, so
    // none depends on what another left behind.
    void edgePanelClickActs_data();
    void edgePanelClickActs();
    void doubleClickOnNumberPanelCountsOnce();
    void quickSecondClick_data();
    void quickSecondClick();
    void clickAgainstTheScreenEdgeGoesToTheControlBeside_data();
    void clickAgainstTheScreenEdgeGoesToTheControlBeside();
    void pressAndReleaseOnDifferentPanelsIsNoClick();
    void sampleShapesReactToAButtonRelease_data();
    void sampleShapesReactToAButtonRelease();
    void movesWithOnlyRightOrMiddleHeldGoUnderThePointer_data();
    void movesWithOnlyRightOrMiddleHeldGoUnderThePointer();
    void leftPressWhileAnotherButtonIsHeldHoldsThePointer();
    void bigButtons();
    void leftDragKeepsTheGrabbedPointUnderThePointer();
    void dragGoesOnAheadOfTheShapeAndOverAPanel();
    void dragGoesOnWhileTheShapeIsHidden();
    void middleDragMovesTheShapeUnderThePointer();
    void middleDragEndsOnItsReleaseAnywhere();
    void releaseOverTheBoardEndsTheDrag();
    void rightClickRecoloursOneShapeWithoutDrag_data();
    void rightClickRecoloursOneShapeWithoutDrag();
    void doubleRightClickAdvancesTwice();
    void pressBringsShapeToFrontBelowThePanels();
    void dragEndsWhenTheButtonIsNoLongerHeld();
};

void InputMouseTest::edgePanelClickActs_data()
{
    // A number panel shows that many shapes; a swatch paints every shape.
    QTest::addColumn<bool>("swatch");
    // A zero-based index into NumberPanels or ColorPanels, so "number 5" is index 4 and has to
    // leave 5 shapes shown.
    QTest::addColumn<int>("index");
    QTest::newRow("number 1") << false << 0;
    QTest::newRow("number 5") << false << 4;
    QTest::newRow("number 10") << false << 9;
    QTest::newRow("swatch red") << true << 0;
    QTest::newRow("swatch pink") << true << 7;
    QTest::newRow("swatch black") << true << 10;
}

// Opens one side strip by moving the pointer to its edge, clicks one child panel, then checks the
// speech, the effect on the shapes and that the strip is still open.
void InputMouseTest::edgePanelClickActs()
{
    QFETCH(bool, swatch);
    QFETCH(int, index);
    RecordedBoard f;
    Panel* const edge = swatch ? f.board->Controls().CPanel : f.board->Controls().NPanel;
    Panel* const child =
        swatch ? f.board->Controls().ColorPanels[index] : f.board->Controls().NumberPanels[index];
    // A closed side strip is just 2 pixels wide, so the pointer goes to x = 1 on the left or to
    // the last column on the right. The strip must be open before the click, or its child panels
    // could not be hit.
    QTest::mouseMove(f.window(), QPoint(swatch ? f.board->width() - 1 : 1, 300));
    QCOMPARE(edge->width(), 100);
    // Cleared after the strip has opened, so that the list compared below holds the click's calls
    // alone.
    f.voice.clear();
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, f.at(child, QPoint(40, 10)));
    // NumberText takes the number itself, not the index, hence the + 1. ColorNames is indexed
    // directly.
    const Text said = swatch ? ColorNames[index] : TForm1::NumberText(index + 1);
    // An announcement is recorded as two calls, a "stop" and then the line. The extra parentheses
    // keep the commas of the braced list from being read as separate arguments of the macro.
    QCOMPARE(f.voice.calls(), (QStringList{QStringLiteral("stop"), Spoken(said)}));
    if (swatch) {
        // A swatch sets both the fill and the outline of a shape, so both are checked on all the
        // shapes.
        for (Shape* shape : f.board->Controls().Shapes) {
            QCOMPARE(shape->brushColor(), Colors[index]);
            QCOMPARE(shape->penColor(), Colors[index]);
        }
    } else {
        QCOMPARE(ShownCount(*f.board), index + 1);
    }
    QCOMPARE(edge->width(), 100); // a click is no reason to close
}

// mouseDClick sends two full presses and releases. One "stop" and one line in the record show that
// the second press led to no second announcement.
void InputMouseTest::doubleClickOnNumberPanelCountsOnce()
{
    RecordedBoard f;
    QTest::mouseMove(f.window(), QPoint(1, 300));
    f.voice.clear();
    QTest::mouseDClick(f.window(), Qt::LeftButton, {},
                       f.at(f.board->Controls().NumberPanels[4], QPoint(40, 20)));
    QCOMPARE(ShownCount(*f.board), 5);
    QCOMPARE(f.voice.calls(), (QStringList{QStringLiteral("stop"), Line("5")}));
}

void InputMouseTest::quickSecondClick_data()
{
    // Places are given as a widget's name and a point inside it; a negative
    // coordinate counts from its far edge. The two points lie a few pixels
    // apart, so Qt reports the second press as a double click.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QPoint>("firstAt");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QPoint>("secondAt");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("spoken");
    const QString stop = QStringLiteral("stop");
    const int left = Qt::LeftButton;
    // The entry expected from a click on swatch i.
    const auto colour = [](int i) { return Spoken(ColorNames[i]); };
    // The entry expected when a right click turns a shape to colour i. The prefix is converted to
    // Big5 first so that it can be joined to the name from ColorNames.
    const auto turn = [](int i) { return Spoken(ToBig5(QStringLiteral("變")) + ColorNames[i]); };
    QTest::newRow("same number panel") << "number 5" << QPoint(40, 20) << "number 5"
                                       << QPoint(42, 22) << left << QStringList{stop, Line("5")};
    // The first point is in the second-to-last row of panel 5, the other in row 1 of panel 6. Qt
    // calls the second press a double click, yet it falls on another panel and has to be announced
    // as a click of its own.
    QTest::newRow("number panel, then the one below")
        << "number 5" << QPoint(40, -2) << "number 6" << QPoint(40, 1) << left
        << QStringList{stop, Line("5"), stop, Line("6")};
    QTest::newRow("number panel, then the one above")
        << "number 10" << QPoint(60, 1) << "number 9" << QPoint(60, -2) << left
        << QStringList{stop, Line("十"), stop, Line("9")};
    // The first click lands on the strip itself and the second on a number panel. One announcement
    // is expected from the two together.
    QTest::newRow("left strip's own edge, then a number panel")
        << "NPanel" << QPoint(1, 0) << "number 1" << QPoint(1, 1) << left
        << QStringList{stop, Line("1")};
    QTest::newRow("same swatch") << "swatch 3" << QPoint(40, 20) << "swatch 3" << QPoint(40, 23)
                                 << left << QStringList{stop, colour(3)};
    // Swatches are named by their zero-based index, while number panels are named by the number
    // they show.
    QTest::newRow("swatch, then the one below")
        << "swatch 3" << QPoint(40, -1) << "swatch 4" << QPoint(40, 2) << left
        << QStringList{stop, colour(3), stop, colour(4)};
    QTest::newRow("same big button")
        << "BtnChangeColor" << QPoint(100, 30) << "BtnChangeColor" << QPoint(100, 30) << left
        << QStringList{stop, Line("改變顏色")};
    // Shapes are no panels: a fast double right click turns the colour twice.
    QTest::newRow("right, same shape")
        << "shape 9" << QPoint(84, 84) << "shape 9" << QPoint(85, 84) << int(Qt::RightButton)
        << QStringList{stop, turn(0), stop, turn(1)};
}

// Opens all three strips, turns the row's names into window points, sends the two quick clicks and
// compares what was spoken. It also checks that Qt really paired the clicks.
void InputMouseTest::quickSecondClick()
{
    QFETCH(QString, first);
    QFETCH(QPoint, firstAt);
    QFETCH(QString, second);
    QFETCH(QPoint, secondAt);
    QFETCH(int, button);
    QFETCH(QStringList, spoken);
    RecordedBoard f;
    TForm1& board = *f.board;
    // The three moves jump from edge to edge without stopping on the bare board, since a move
    // there closes an open strip. All the panels a row may name have to be reachable at once.
    QTest::mouseMove(f.window(), QPoint(1, 300));
    QTest::mouseMove(f.window(), QPoint(board.width() - 1, 300));
    QTest::mouseMove(f.window(), QPoint(500, 1));
    // A name without a space is looked up as an object name. Otherwise the first word picks the
    // array and the second the entry: "number 5" gives NumberPanels[4], "swatch 3" gives
    // ColorPanels[3]. Any other first word is taken as a shape.
    const auto widget = [&board](const QString& name) -> QWidget* {
        const QStringList words = name.split(QLatin1Char(' '));
        if (words.size() == 1)
            return board.findChild<QWidget*>(name);
        const int n = words[1].toInt();
        if (words[0] == QLatin1String("number"))
            return board.Controls().NumberPanels[n - 1];
        if (words[0] == QLatin1String("swatch"))
            return board.Controls().ColorPanels[n];
        return board.Controls().Shapes[n];
    };
    // Each axis is resolved separately and then mapped to the window. A y of -1 becomes height -
    // 1, the last row of the widget; -2 is the row before it.
    const auto place = [&](const QString& name, QPoint at) {
        const QWidget* w = widget(name);
        return f.at(w, QPoint(at.x() < 0 ? w->width() + at.x() : at.x(),
                              at.y() < 0 ? w->height() + at.y() : at.y()));
    };
    const QPoint from = place(first, firstAt);
    const QPoint to = place(second, secondAt);
    // Confirms that both points hit the intended widgets. Otherwise a change of layout could send
    // the clicks elsewhere and make the later results misleading.
    QCOMPARE(board.childAt(from), widget(first));
    QCOMPARE(board.childAt(to), widget(second));
    // Watches the second widget, because Qt delivers the double click to the widget under the
    // second press. It has to be in place before the clicks are sent.
    const DoubleClicks reported(widget(second));
    f.voice.clear();
    QuickClicks(f.window(), Qt::MouseButton(button), from, to);
    // Without this check a row could pass merely because Qt saw two ordinary clicks, which is not
    // the case under test.
    QCOMPARE(reported.count, 1); // Qt did pair the two presses
    QCOMPARE(f.voice.calls(), spoken);
}

void InputMouseTest::clickAgainstTheScreenEdgeGoesToTheControlBeside_data()
{
    QTest::addColumn<QString>("edge");     // left, right, top, or bottom-left
    QTest::addColumn<QString>("control");  // the control beside the point
    QTest::addColumn<QStringList>("said"); // nothing where no control is beside it
    // Expands each word into a "stop" and its line, so two words give four entries.
    const auto said = [](std::initializer_list<const char*> words) {
        QStringList lines;
        for (const char* word : words)
            lines << QStringLiteral("stop") << Line(word);
        return lines;
    };
    // The left and right edge lines, beside each number and swatch's middle.
    QTest::newRow("left edge line, number 4") << "left"
                                              << "number 4" << said({"4"});
    QTest::newRow("left edge line, number 1") << "left"
                                              << "number 1" << said({"1"});
    QTest::newRow("bottom row below number 10") << "bottom-left"
                                                << "number 10" << said({"十"});
    QTest::newRow("right edge line, cyan") << "right"
                                           << "swatch 4" << said({"青色"});
    QTest::newRow("right edge line, black") << "right"
                                            << "swatch 10" << said({"黑色"});
    // The reset button gives two announcements: first the count of ten, then its own name.
    // bigButtons expects the same pair from a click on the button itself.
    QTest::newRow("top edge above 回到原來的樣子")
        << "top"
        << "BtnInitialize" << said({"十", "回到原來的樣子"});
    QTest::newRow("top edge above the square sample") << "top"
                                                      << "ShapeSquare" << said({"正方形"});
    // An empty control name stands for the gap between two samples, where the click has to stay
    // silent.
    QTest::newRow("top edge between two samples") << "top"
                                                  << "" << QStringList();
}

// Works out a point on the outermost line of the window beside the named control, makes sure that
// it belongs to a strip, and expects the click to act as if it had hit the control.
void InputMouseTest::clickAgainstTheScreenEdgeGoesToTheControlBeside()
{
    QFETCH(QString, edge);
    QFETCH(QString, control);
    QFETCH(QStringList, said);
    RecordedBoard f;
    TForm1& board = *f.board;
    const int right = board.width() - 1;
    const int bottom = board.height() - 1;
    // Number names are one-based and swatch names zero-based, as in quickSecondClick. Anything
    // that does not fit these two forms is looked up as an object name.
    const auto named = [&](const QString& name) -> QWidget* {
        const QStringList words = name.split(QLatin1Char(' '));
        if (words.size() == 2 && words[0] == QLatin1String("number"))
            return board.Controls().NumberPanels[words[1].toInt() - 1];
        if (words.size() == 2 && words[0] == QLatin1String("swatch"))
            return board.Controls().ColorPanels[words[1].toInt()];
        return board.findChild<QWidget*>(name);
    };
    // Opens the strip first: the pointer reaches the edge before it clicks.
    QPoint at;
    if (edge == QLatin1String("top")) {
        QTest::mouseMove(f.window(), QPoint(board.width() / 2, 0));
        // Between the square and the round square samples, unless a control is named.
        const QWidget* beside = control.isEmpty() ? nullptr : named(control);
        // Takes the x of the control's middle and puts it on row 0. With no control named, x is 5
        // pixels past the width of the square sample.
        at = QPoint(beside ? f.at(beside, QPoint(beside->width() / 2, 0)).x()
                           : f.at(board.Controls().ShapeSquare,
                                  QPoint(board.Controls().ShapeSquare->width() + 5, 0))
                                 .x(),
                    0);
    } else {
        // "bottom-left" counts as left here, because it is the left strip that has to open for it.
        const bool left = edge != QLatin1String("right");
        QTest::mouseMove(f.window(), QPoint(left ? 0 : right, board.height() / 2));
        const QWidget* beside = named(control);
        const int middle = f.at(beside, QPoint(0, beside->height() / 2)).y();
        // The bottom row uses x = 50, halfway across the open strip of 100 pixels, so the point
        // lies below the last number panel and not beside it.
        at = edge == QLatin1String("bottom-left") ? QPoint(50, bottom)
                                                  : QPoint(left ? 0 : right, middle);
    }
    // The point lies on the strip itself, not on any of its controls.
    QVERIFY(board.childAt(at) == board.Controls().NPanel ||
            board.childAt(at) == board.Controls().CPanel ||
            board.childAt(at) == board.Controls().SPanel);
    f.voice.clear();
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, at);
    QCOMPARE(f.voice.calls(), said);
}

// A click needs the left button pressed and released on the same panel. Here the press is on panel
// 3 and the release on panel 7, and neither may act.
void InputMouseTest::pressAndReleaseOnDifferentPanelsIsNoClick()
{
    RecordedBoard f;
    QTest::mouseMove(f.window(), QPoint(1, 300));
    f.voice.clear();
    QTest::mousePress(f.window(), Qt::LeftButton, {},
                      f.at(f.board->Controls().NumberPanels[2], QPoint(40, 20)));
    QTest::mouseRelease(f.window(), Qt::LeftButton, {},
                        f.at(f.board->Controls().NumberPanels[6], QPoint(40, 20)));
    QCOMPARE(f.voice.calls(), QStringList());
    // Other buttons do not click panels.
    QTest::mouseClick(f.window(), Qt::RightButton, {},
                      f.at(f.board->Controls().NumberPanels[2], QPoint(40, 20)));
    QTest::mouseClick(f.window(), Qt::MiddleButton, {},
                      f.at(f.board->Controls().NumberPanels[2], QPoint(40, 20)));
    // The record has not been cleared since before the first press, so an empty list covers all
    // the attempts so far.
    QCOMPARE(f.voice.calls(), QStringList());
    // Ten is the count a fresh board shows; a click that got through would have changed it to 3 or
    // 7.
    QCOMPARE(ShownCount(*f.board), 10);
}

void InputMouseTest::sampleShapesReactToAButtonRelease_data()
{
    // Only a left press holds the pointer: its release counts wherever it
    // comes, after a press on the sample. The right and middle buttons'
    // releases go to whatever lies under the pointer, wherever they were
    // pressed. "Away" is the top strip's own surface, right of the buttons.
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("pressedOnSample");
    QTest::addColumn<bool>("releasedOnSample");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("spoken");
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    const int middle = Qt::MiddleButton;
    const int square = int(TShapeType::stSquare);
    const int rounded = int(TShapeType::stRoundSquare);
    const int circle = int(TShapeType::stCircle);
    // The test gives the shapes this kind beforehand, and none of the samples in these rows sets
    // it. Finding it afterwards therefore means that no sample reacted.
    const int unchanged = int(TShapeType::stRoundRect);
    const QString none;
    QTest::newRow("square, left, on it")
        << "ShapeSquare" << left << true << true << square << Line("正方形");
    QTest::newRow("circle, left, released away")
        << "ShapeCircle" << left << true << false << circle << Line("圓形");
    // The left press on the strip holds the pointer for the strip, so the sample does not get the
    // release above it. The right-button row with the same path does change the shapes, because
    // that release goes to what lies under the pointer.
    QTest::newRow("square, left, pressed away")
        << "ShapeSquare" << left << false << true << unchanged << none;
    QTest::newRow("square, right, on it")
        << "ShapeSquare" << right << true << true << square << Line("正方形");
    QTest::newRow("square, right, pressed away")
        << "ShapeSquare" << right << false << true << square << Line("正方形");
    QTest::newRow("square, right, released away")
        << "ShapeSquare" << right << true << false << unchanged << none;
    QTest::newRow("rounded, middle, pressed away")
        << "ShapeRoundSquare" << middle << false << true << rounded << Line("圓角方形");
    QTest::newRow("circle, middle, released away")
        << "ShapeCircle" << middle << true << false << unchanged << none;
}

// Presses and releases at two points chosen by the row, with the top strip open, and checks both
// the speech and the kind of all the shapes.
void InputMouseTest::sampleShapesReactToAButtonRelease()
{
    QFETCH(QString, sample);
    QFETCH(int, button);
    QFETCH(bool, pressedOnSample);
    QFETCH(bool, releasedOnSample);
    QFETCH(int, kind);
    QFETCH(QString, spoken);
    RecordedBoard f;
    // Set before the record is cleared, so that nothing this call may say can count against the
    // row.
    f.board->SetShapeKind(TShapeType::stRoundRect);
    QTest::mouseMove(f.window(), QPoint(500, 1));
    QCOMPARE(f.board->Controls().SPanel->height(), 90);
    auto* target = f.board->Controls().SPanel->findChild<Shape*>(sample);
    // Stops here if the sample was not found under the top strip, since the next lines use the
    // pointer.
    QVERIFY(target);
    f.voice.clear();
    const QPoint on = f.at(target, Centre(target));
    const QPoint away(1000, 44);
    // Confirms that the point is the strip's own surface and not one of its children.
    QCOMPARE(f.board->childAt(away), f.board->Controls().SPanel);
    QTest::mousePress(f.window(), Qt::MouseButton(button), {}, pressedOnSample ? on : away);
    QCOMPARE(f.voice.calls(), QStringList()); // it is the release that counts
    // The pointer travels to the release point first, so the release arrives where the pointer
    // already is.
    QTest::mouseMove(f.window(), releasedOnSample ? on : away);
    QTest::mouseRelease(f.window(), Qt::MouseButton(button), {}, releasedOnSample ? on : away);
    QCOMPARE(f.voice.calls(),
             spoken.isEmpty() ? QStringList() : (QStringList{QStringLiteral("stop"), spoken}));
    for (Shape* shape : f.board->Controls().Shapes)
        QCOMPARE(int(shape->kind()), kind);
    QCOMPARE(f.board->Controls().SPanel->height(), 90);
}

void InputMouseTest::movesWithOnlyRightOrMiddleHeldGoUnderThePointer_data()
{
    // Pressed on the bare board and moved to the left edge: the left button
    // holds the pointer for the board, which keeps the strip closed.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("width");
    // 100 is the width of an open side strip and 2 that of a closed one. With the right or middle
    // button held, the move reaches the strip and opens it.
    QTest::newRow("right") << int(Qt::RightButton) << 100;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 100;
    QTest::newRow("left") << int(Qt::LeftButton) << 2;
}

// Presses one button on the bare board, moves to the left edge and reads from the strip's width
// whether the strip received the move.
void InputMouseTest::movesWithOnlyRightOrMiddleHeldGoUnderThePointer()
{
    QFETCH(int, button);
    QFETCH(int, width);
    RecordedBoard f;
    TForm1& board = *f.board;
    const QPoint bare(700, 50);
    // childAt gives null where no child lies, so the press is sure to go to the board itself.
    QCOMPARE(board.childAt(bare), nullptr);
    QTest::mouseMove(f.window(), bare);
    QTest::mousePress(f.window(), Qt::MouseButton(button), {}, bare);
    QTest::mouseMove(f.window(), QPoint(300, 60));
    QTest::mouseMove(f.window(), QPoint(0, 60));
    QCOMPARE(board.Controls().NPanel->width(), width);
    QTest::mouseRelease(f.window(), Qt::MouseButton(button), {}, QPoint(0, 60));
    // Up again, the next move goes where the pointer is.
    QTest::mouseMove(f.window(), QPoint(1, 70));
    // Holds for all the rows. For the left button it shows that the release ended the hold, since
    // the strip was still closed before it.
    QCOMPARE(board.Controls().NPanel->width(), 100);
}

// Starts with the right button down on the bare board, then presses left over a shape. The left
// press has to take the pointer for the shape although another button was already down.
void InputMouseTest::leftPressWhileAnotherButtonIsHeldHoldsThePointer()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[9];
    const QPoint start = shape->pos();
    const QPoint bare(700, 50);
    QCOMPARE(board.childAt(bare), nullptr);
    QTest::mousePress(f.window(), Qt::RightButton, {}, bare);
    const QPoint grab = f.at(shape, QPoint(84, 84));
    QTest::mouseMove(f.window(), grab);
    QTest::mousePress(f.window(), Qt::LeftButton, {}, grab);
    QVERIFY(board.Drag().Dragging());
    QTest::mouseMove(f.window(), QPoint(1, grab.y())); // over the left strip, held by the shape
    // The shape moves by the pointer's whole travel: x changes by 1 - grab.x(), while y stays,
    // because the move keeps the row of the grab.
    QCOMPARE(shape->pos(), start + QPoint(1, grab.y()) - grab);
    QCOMPARE(board.Controls().NPanel->width(), 2);
    // The left release has to end the drag by itself, with the right button still down.
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, QPoint(1, grab.y()));
    QVERIFY(!board.Drag().Dragging());
    QTest::mouseRelease(f.window(), Qt::RightButton, {}, QPoint(1, grab.y()));
    // No hold is left over for the moves that follow.
    QTest::mouseMove(f.window(), QPoint(1, grab.y() + 10));
    QCOMPARE(board.Controls().NPanel->width(), 100);
}

// Clicks the colour button and then the reset button on one board, checking the speech and the
// state after each.
void InputMouseTest::bigButtons()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    QTest::mouseMove(f.window(), QPoint(500, 1));
    f.voice.clear();
    QTest::mouseClick(f.window(), Qt::LeftButton, {},
                      f.at(board.Controls().BtnChangeColor, QPoint(100, 30)));
    QCOMPARE(f.voice.calls(), (QStringList{QStringLiteral("stop"), Line("改變顏色")}));
    // Each shape takes the next colour of the ten: shape 0 gets entry 1, and shape 9 wraps round
    // to entry 0. ShapeColors serves as a fixed table here and again after the reset.
    for (int i = 0; i < board.State().ShapeCount(); ++i)
        QCOMPARE(board.Controls().Shapes[i]->brushColor(),
                 board.State().ShapeColors()[(i + 1) % 10]);

    // Changes the count and moves a shape so that the reset has something to undo; the colours are
    // already shifted by the first click.
    board.ShowShapes(4);
    board.Controls().Shapes[1]->move(0, 0);
    f.voice.clear();
    QTest::mouseClick(f.window(), Qt::LeftButton, {},
                      f.at(board.Controls().BtnInitialize, QPoint(100, 30)));
    QCOMPARE(f.voice.calls(), (QStringList{QStringLiteral("stop"), Line("十"),
                                           QStringLiteral("stop"), Line("回到原來的樣子")}));
    QCOMPARE(ShownCount(board), 10);
    // The place where shape 1 starts on a fresh board, restored after the move to 0, 0.
    QCOMPARE(board.Controls().Shapes[1]->pos(), QPoint(328, 158));
    QCOMPARE(board.Controls().Shapes[1]->brushColor(), board.State().ShapeColors()[1]);
}

// Grabs a shape away from its middle and checks at each step that the shape has moved exactly as
// far as the pointer has from the grab.
void InputMouseTest::leftDragKeepsTheGrabbedPointUnderThePointer()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[9];
    const QPoint start = shape->pos();
    const QPoint grab = f.at(shape, QPoint(30, 40));
    f.voice.clear();
    QTest::mousePress(f.window(), Qt::LeftButton, {}, grab);
    QVERIFY(board.Drag().Dragging());
    // The offsets are all measured from the grab and not from the step before. The shape therefore
    // ends 60, 80 from its start, not at the sum 90, 73, and rounding or drift cannot build up.
    for (const QPoint step : {QPoint(5, 3), QPoint(25, -10), QPoint(60, 80)}) {
        QTest::mouseMove(f.window(), grab + step);
        QCOMPARE(shape->pos(), start + step);
    }
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, grab + QPoint(60, 80));
    QVERIFY(!board.Drag().Dragging());
    QCOMPARE(shape->pos(), start + QPoint(60, 80));
    QCOMPARE(f.voice.calls(), QStringList()); // dragging is silent
    // One more move with the button up, to show that the shape no longer follows.
    QTest::mouseMove(f.window(), grab + QPoint(70, 90));
    QCOMPARE(shape->pos(), start + QPoint(60, 80));
}

// A left drag belongs to the shape that was pressed, so it goes on when the pointer leaves the
// shape in one jump, crosses a strip or leaves the window.
void InputMouseTest::dragGoesOnAheadOfTheShapeAndOverAPanel()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[4]; // at 128, 308
    const QPoint grab = f.at(shape, QPoint(84, 84));
    QTest::mousePress(f.window(), Qt::LeftButton, {}, grab);
    // One jump far beyond the shape, then over the closed left strip.
    QTest::mouseMove(f.window(), grab + QPoint(400, 0));
    // 128 + 400 = 528; the row is unchanged.
    QCOMPARE(shape->pos(), QPoint(528, 308));
    QTest::mouseMove(f.window(), QPoint(1, grab.y()));
    // The grip is 84 pixels into the shape, so with the pointer at x = 1 the shape's left side is
    // at -83. Positions outside the board are not clamped.
    QCOMPARE(shape->pos(), QPoint(1 - 84, 308));
    QCOMPARE(board.Controls().NPanel->width(), 2);   // the shape holds the pointer, not the strip
    QTest::mouseMove(f.window(), QPoint(-200, -50)); // off the window altogether
    // The grab is at y = 308 + 84 = 392, so the shape's top is at 308 - 50 - 392 = -134, again 84
    // above the pointer.
    QCOMPARE(shape->pos(), QPoint(-284, 308 - 50 - grab.y()));
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, QPoint(-200, -50));
    QVERIFY(!board.Drag().Dragging());
}

// Hides the dragged shape by key during the drag and shows it again. The shape has to keep
// following the pointer in both states until the release.
void InputMouseTest::dragGoesOnWhileTheShapeIsHidden()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[9];
    const QPoint start = shape->pos();
    const QPoint grab = f.at(shape, QPoint(84, 84));
    QTest::mousePress(f.window(), Qt::LeftButton, {}, grab);
    // Key 1 leaves a single shape shown, which hides the one with index 9. Key 0 below brings back
    // all ten.
    QTest::keyClick(f.window(), Qt::Key_1);
    QVERIFY(!shape->isVisibleTo(&board));
    QTest::mouseMove(f.window(), grab + QPoint(50, 20));
    QCOMPARE(shape->pos(), start + QPoint(50, 20));
    // Shown again with the button still held, it still follows.
    QTest::keyClick(f.window(), Qt::Key_0);
    QVERIFY(shape->isVisibleTo(&board));
    QTest::mouseMove(f.window(), grab + QPoint(80, 60));
    // The offset is still measured from the first grab, so hiding the shape has not reset the
    // grip.
    QCOMPARE(shape->pos(), start + QPoint(80, 60));
    QTest::mouseRelease(f.window(), Qt::LeftButton, {}, grab + QPoint(80, 60));
    QVERIFY(!board.Drag().Dragging());
    QTest::mouseMove(f.window(), grab + QPoint(90, 70));
    QCOMPARE(shape->pos(), start + QPoint(80, 60));
}

// A middle drag does not hold the pointer: moves go to whatever lies beneath it. The drag stays
// active over the bare board and passes to another shape on the way, using the grip stored at the
// press.
void InputMouseTest::middleDragMovesTheShapeUnderThePointer()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    // Parks all the shapes far away, then brings two back, so that the points used between them
    // are known to be bare board.
    for (Shape* shape : board.Controls().Shapes)
        shape->move(2000, 2000);
    Shape* first = board.Controls().Shapes[0];
    Shape* second = board.Controls().Shapes[5];
    first->move(200, 200);
    second->move(600, 300);
    const QPoint grab = f.at(first, QPoint(10, 10));
    QTest::mousePress(f.window(), Qt::MiddleButton, {}, grab);
    QVERIFY(board.Drag().Dragging());
    // Small steps stay over the shape, which follows.
    QTest::mouseMove(f.window(), grab + QPoint(20, 5));
    // The press was at 210, 210 with a grip of 10, 10. The pointer is now at 230, 215, which puts
    // the shape at 220, 205.
    QCOMPARE(first->pos(), QPoint(220, 205));
    // Over the bare board nothing moves, and the strips close as ever.
    QTest::mouseMove(f.window(), QPoint(1, 500));
    // Opens although the middle button is down, since the strip itself receives the move.
    QCOMPARE(board.Controls().NPanel->width(), 100);
    QTest::mouseMove(f.window(), QPoint(500, 600));
    QCOMPARE(board.Controls().NPanel->width(), 2);
    QCOMPARE(first->pos(), QPoint(220, 205));
    QVERIFY(board.Drag().Dragging());
    // Over another shape, that one jumps to put the gripped point under the pointer.
    QTest::mouseMove(f.window(), QPoint(700, 400));
    // The pointer came in 100, 100 inside the second shape, but the stored grip is 10, 10. The
    // shape therefore jumps to 700 - 10, 400 - 10.
    QCOMPARE(second->pos(), QPoint(690, 390));
    QCOMPARE(first->pos(), QPoint(220, 205));
    QTest::mouseMove(f.window(), QPoint(720, 410));
    QCOMPARE(second->pos(), QPoint(710, 400));
    QTest::mouseRelease(f.window(), Qt::MiddleButton, {}, QPoint(720, 410));
    QVERIFY(!board.Drag().Dragging());
}

void InputMouseTest::middleDragEndsOnItsReleaseAnywhere()
{
    // Released over the bare board, over a strip and off the window: the
    // drag never outlives its button (a plain move over a shape drags nothing).
    const QList<QPoint> releases{QPoint(700, 50), QPoint(500, 0), QPoint(-50, 300)};
    for (const QPoint release : releases) {
        // A fresh board for each release point, so that one case cannot hide a drag left over from
        // another.
        RecordedBoard f;
        TForm1& board = *f.board;
        Shape* shape = board.Controls().Shapes[0];
        const QPoint grab = f.at(shape, QPoint(10, 10));
        QTest::mousePress(f.window(), Qt::MiddleButton, {}, grab);
        QTest::mouseMove(f.window(), release);
        QTest::mouseRelease(f.window(), Qt::MiddleButton, {}, release);
        QVERIFY2(!board.Drag().Dragging(),
                 qPrintable(QStringLiteral("released at %1,%2").arg(release.x()).arg(release.y())));
        // If the drag had survived its release, the moves across this shape could pull it along.
        // An unchanged position shows that nothing is left of it.
        const QPoint other = board.Controls().Shapes[5]->pos();
        QTest::mouseMove(f.window(), f.at(board.Controls().Shapes[5], QPoint(50, 50)));
        QTest::mouseMove(f.window(), f.at(board.Controls().Shapes[5], QPoint(80, 70)));
        QCOMPARE(board.Controls().Shapes[5]->pos(), other);
    }
}

void InputMouseTest::releaseOverTheBoardEndsTheDrag()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    // The board itself got the release, as when the shape lost the pointer.
    board.Shape1MouseDown(board.Controls().Shapes[2], Qt::MiddleButton, 5, 5);
    QTest::mousePress(f.window(), Qt::MiddleButton, {}, QPoint(700, 50));
    QTest::mouseRelease(f.window(), Qt::MiddleButton, {}, QPoint(700, 50));
    QVERIFY(!board.Drag().Dragging());
}

void InputMouseTest::rightClickRecoloursOneShapeWithoutDrag_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("red to orange") << 0 << 1;
    QTest::newRow("white to grey") << 8 << 9;
    QTest::newRow("grey to red") << 9 << 0;
    // The next colour is (from + 1) % 10. Grey at 9 gives 0, while black at 10 lies outside the
    // cycle and gives 11 % 10 = 1, so it joins at orange.
    QTest::newRow("black to orange") << 10 << 1;
}

void InputMouseTest::rightClickRecoloursOneShapeWithoutDrag()
{
    QFETCH(int, from);
    QFETCH(int, to);
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[9];
    // Fill and outline are both set, so the shape starts from one plain colour as it would after a
    // swatch click.
    shape->setBrushColor(Colors[from]);
    shape->setPenColor(Colors[from]);
    const QPoint start = shape->pos();
    const QPoint on = f.at(shape, QPoint(84, 84));
    f.voice.clear();
    QTest::mousePress(f.window(), Qt::RightButton, {}, on);
    QVERIFY(!board.Drag().Dragging());
    // Checked while the button is still down: the colour changes on the press, not on the release.
    QCOMPARE(f.voice.calls(), (QStringList{QStringLiteral("stop"),
                                           Spoken(ToBig5(QStringLiteral("變")) + ColorNames[to])}));
    // Moving with the right button held must not take the shape along, unlike a left or middle
    // drag.
    QTest::mouseMove(f.window(), on + QPoint(40, 40));
    QTest::mouseRelease(f.window(), Qt::RightButton, {}, on + QPoint(40, 40));
    QCOMPARE(shape->pos(), start);
    QCOMPARE(shape->brushColor(), Colors[to]);
    QCOMPARE(shape->penColor(), Colors[to]);
    // The other nine shapes have to keep the colours they started with.
    for (int i = 0; i < 9; ++i)
        QCOMPARE(board.Controls().Shapes[i]->brushColor(), board.State().ShapeColors()[i]);
}

void InputMouseTest::doubleRightClickAdvancesTwice()
{
    RecordedBoard f;
    Shape* shape = f.board->Controls().Shapes[9]; // grey
    QTest::mouseDClick(f.window(), Qt::RightButton, {}, f.at(shape, QPoint(84, 84)));
    // The two presses go from grey at 9 to 0 and then to 1. Both count, where a double click on a
    // number panel acts once.
    QCOMPARE(shape->brushColor(), Colors[1]);
}

// Two overlapping shapes show which is in front through childAt at a point they share. A press has
// to raise a shape above the other shapes but keep it under the strips.
void InputMouseTest::pressBringsShapeToFrontBelowThePanels()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    for (Shape* shape : board.Controls().Shapes)
        shape->move(2000, 2000);
    Shape* lower = board.Controls().Shapes[1];
    Shape* upper = board.Controls().Shapes[5];
    lower->move(300, 300);
    upper->move(350, 350);
    const QPoint overlap(400, 400);
    QCOMPARE(board.childAt(overlap), upper);
    // The point is inside the lower shape but outside the upper one, which starts at 350, 350. The
    // click can therefore reach the shape that lies behind.
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(310, 310));
    QCOMPARE(board.childAt(overlap), lower);
    const QObjectList order = board.children();
    // Qt keeps the children of a widget in stacking order, the last on top. The raised shape has
    // to come right before the top strip, which puts it above the other shapes and still under
    // that strip.
    QCOMPARE(order.indexOf(lower) + 1, order.indexOf(board.Controls().SPanel));
    // A right press brings its shape up too.
    QTest::mouseClick(f.window(), Qt::RightButton, {}, QPoint(510, 510));
    QCOMPARE(board.childAt(overlap), upper);
    // An open edge panel still lies above a shape brought to the front.
    upper->move(0, 350);
    QTest::mouseMove(f.window(), QPoint(1, 600));
    // childAt returns the innermost widget, here a child of the strip, so it is the parent that is
    // compared. The shape at 0, 350 covers the same point and would be found if it lay above the
    // strip.
    QCOMPARE(board.childAt(QPoint(50, 400))->parent(), board.Controls().NPanel);
}

void InputMouseTest::dragEndsWhenTheButtonIsNoLongerHeld()
{
    RecordedBoard f;
    TForm1& board = *f.board;
    Shape* shape = board.Controls().Shapes[9];
    const QPoint start = shape->pos();
    // A drag whose release never arrived (the pointer was taken away).
    board.Shape1MouseDown(shape, Qt::LeftButton, 10, 10);
    QVERIFY(board.Drag().Dragging());
    QTest::mouseMove(f.window(), f.at(shape, QPoint(50, 50)));
    QVERIFY(!board.Drag().Dragging());
    // The move that ends the drag must not shift the shape as well.
    QCOMPARE(shape->pos(), start);
}

// Supplies main() with the application object that widgets need before they can be created. The
// .moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(InputMouseTest)
#include "test_input_mouse.moc"
