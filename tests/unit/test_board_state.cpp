// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_state.h"
#include "board/palette.h"
#include "board/phrases.h"

#include <QTest>

// The board's state without a window: the counters, the ring and what the
// operations say.
class BoardStateTest : public QObject
{
    Q_OBJECT
private slots:
    void spaceColorsRunThroughThePalette();
    void countersBelongToOneBoard();
    void ringColorTurnsWithTheOffset_data();
    void ringColorTurnsWithTheOffset();
    void emptyBeforeFill();
    void kindText_data();
    void kindText();
};

void BoardStateTest::spaceColorsRunThroughThePalette()
{
    BoardState state;
    state.Fill();
    // Two rounds and one press more cross the wrap twice: press PaletteSize must give Colors[0]
    // again, while SpaceTurn() goes on counting without wrapping.
    for (int press = 0; press < 2 * PaletteSize + 1; ++press) {
        QCOMPARE(state.TakeSpaceColor(), Colors[press % PaletteSize]);
        QCOMPARE(state.SpaceTurn(), press + 1);
    }
    // Space presses leave the reset counter alone.
    QCOMPARE(state.ResetTurn(), 0);
}

// regression: counters shared by every board made the key tests depend on their order
void BoardStateTest::countersBelongToOneBoard()
{
    BoardState first;
    first.Fill();
    first.TakeSpaceColor();
    first.TakeSpaceColor();
    // TakeResetTurn() returns the count with this press included, so a fresh board's first answer
    // is 1, not 0.
    QCOMPARE(first.TakeResetTurn(), 1);
    QCOMPARE(first.TakeResetTurn(), 2);

    BoardState second;
    second.Fill();
    QCOMPARE(second.SpaceTurn(), 0);
    QCOMPARE(second.ResetTurn(), 0);
    QCOMPARE(second.TakeSpaceColor(), Colors[0]);
    QCOMPARE(second.TakeResetTurn(), 1);
    // The first board is read again after the second has moved its own counters, so sharing is
    // caught in either direction.
    QCOMPARE(first.SpaceTurn(), 2);
    QCOMPARE(first.ResetTurn(), 2);
}

void BoardStateTest::ringColorTurnsWithTheOffset_data()
{
    // The expected entry is the offset plus the shape, modulo the ring's ten: 1 + 9 wraps to 0,
    // and 23 + 8 = 31 gives 1.
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("paletteEntry");
    QTest::newRow("start, first") << 0 << 0 << 0;
    QTest::newRow("start, last") << 0 << 9 << 9;
    QTest::newRow("one turn, last wraps to red") << 1 << 9 << 0;
    QTest::newRow("one turn, first") << 1 << 0 << 1;
    QTest::newRow("a whole round") << 10 << 3 << 3;
    QTest::newRow("past a round") << 23 << 8 << 1;
}

void BoardStateTest::ringColorTurnsWithTheOffset()
{
    QFETCH(int, offset);
    QFETCH(int, shape);
    QFETCH(int, paletteEntry);
    BoardState state;
    state.Fill();
    QCOMPARE(state.RingColor(offset, shape), Colors[paletteEntry]);
}

// A board whose start failed has no ring: its keys still do no harm.
void BoardStateTest::emptyBeforeFill()
{
    BoardState state;
    QCOMPARE(state.ShapeCount(), 0);
    QCOMPARE(state.ColorCount(), 0);
    QVERIFY(state.ShapeColors().empty());
    // With no ring to search, NextColor() hands back the color it was given, and the space key
    // falls back to the first palette entry. The reset counter needs no ring and counts as usual.
    QCOMPARE(state.NextColor(Colors[0]), Colors[0]);
    QCOMPARE(state.TakeSpaceColor(), Colors[0]);
    QCOMPARE(state.TakeResetTurn(), 1);
}

void BoardStateTest::kindText_data()
{
    // The kind travels as an int, which QFETCH handles without the enum being registered with Qt's
    // metatypes; the test casts it back.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("circle") << int(TShapeType::stCircle) << PhraseText(Phrase::Circle);
    QTest::newRow("rounded square")
        << int(TShapeType::stRoundSquare) << PhraseText(Phrase::RoundSquare);
    QTest::newRow("square") << int(TShapeType::stSquare) << PhraseText(Phrase::Square);
    QTest::newRow("rectangle, no key has it") << int(TShapeType::stRectangle) << QByteArray();
    QTest::newRow("ellipse, no key has it") << int(TShapeType::stEllipse) << QByteArray();
}

void BoardStateTest::kindText()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, said);
    QCOMPARE(BoardState::KindText(TShapeType(kind)), said);
}

// The generated main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(BoardStateTest)
#include "test_board_state.moc"
