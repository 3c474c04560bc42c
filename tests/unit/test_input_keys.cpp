// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "big5/big5_qt.h"
#include "board/palette.h"
#include "board/panel.h"
#include "board/shape.h"
#include "board_fixture.h"

#include <QKeyEvent>

namespace
{

// Marks a shape count or a kind that the key must leave as the board started: ten shapes, all
// circles.
constexpr int Unchanged = -1;
// Marks shapes that keep their starting ring colours. It shares its value with Unchanged without a
// clash, as the two stand in different columns.
constexpr int RingColours = -1;
// Marks the turn made by C: shape i takes the ring colour of shape i + 1, and the last takes the
// first's. Being negative, it cannot be confused with a palette index.
constexpr int EachOneFurther = -2;

// Turns a UTF-8 literal into the form in which the fixture records a spoken line, so expectations
// compare directly with voice.calls().
QString Line(const char* utf8)
{
    return SpokenLine(QString::fromUtf8(utf8));
}

// The table's scan codes are XKB key codes (evdev + 8), as X11 reports them;
// Windows reports set-1 scan codes, which evdev numbers alike.
quint32 NativeScanCode(uint xkbKeyCode)
{
#ifdef _WIN32
    // Zero stands for "no scan code" and has to stay zero; subtracting 8 from it would wrap round
    // to a huge number. XKB 10, the 1 key, becomes 2.
    return xkbKeyCode ? xkbKeyCode - 8 : 0;
#else
    return xkbKeyCode;
#endif
}

// Delivers a key press as the platform would: with its native scan code,
// given as an XKB key code.
void PressKey(TForm1& board, int key, Qt::KeyboardModifiers modifiers, quint32 xkbKeyCode,
              const QString& text = {}, bool autoRepeat = false)
{
    const quint32 scanCode = NativeScanCode(xkbKeyCode);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text, autoRepeat);
    // sendEvent() delivers before it returns and goes straight to the board whatever has the
    // focus, so a test may check the result on the next line.
    QApplication::sendEvent(&board, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text, autoRepeat);
    QApplication::sendEvent(&board, &release);
}

// The shown shapes are always the first ones.
bool ShownArePrefix(const TForm1& board)
{
    // Counts the visible shapes first, then requires shape i to be visible exactly when i is below
    // that count; shapes 0 and 2 without 1 would fail.
    const int shown = ShownCount(board);
    for (int i = 0; i < board.State().ShapeCount(); ++i)
        if (board.Controls().Shapes[i]->isVisibleTo(&board) != (i < shown))
            return false;
    return true;
}

} // namespace

// Sends key events to a recorded board and checks what follows: the voice calls, the shapes'
// visibility, colours, kind and places, and the turn counters. An action that speaks leaves two
// calls, "stop" and then its line, so a missing or doubled action shows in the list. keyMap()
// covers single keys on a fresh board for each row; the later tests press several keys to see
// which state one action leaves for the next.
class InputKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void keyMap_data();
    void keyMap();
    void altGrLetterActsAsWithout_data();
    void altGrLetterActsAsWithout();
    void spaceRunsThroughAllElevenColours();
    void heldSpaceRepeatsItsAction();
    void resetKeysTurnTheRingOneFurtherEachTime();
    void initializeButtonKeepsCountersAndKind();
    void digitsOnlyChangeVisibility();
};

void InputKeysTest::keyMap_data()
{
    // A row gives the event to send and the state it should leave. A null spoken string means that
    // the key does nothing at all, not even a "stop".
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("paletteIndex");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("spoken");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    const int keypad = Qt::KeypadModifier;
    // A digit sets how many shapes show and leaves colours and kind alone, so the helper fills
    // those two columns itself.
    const auto digit = [&](const char* name, int key, int modifiers, uint scan, int count,
                           const char* spoken) {
        QTest::newRow(name) << key << modifiers << scan << count << RingColours << Unchanged
                            << Line(spoken);
    };
    // XKB codes 10 to 19 are the top row from 1 to 0, so 5 has code 14 and 0, which shows ten
    // shapes, has 19.
    digit("1", Qt::Key_1, none, 10, 1, "1");
    digit("5", Qt::Key_5, none, 14, 5, "5");
    digit("9", Qt::Key_9, none, 18, 9, "9");
    digit("0 shows ten", Qt::Key_0, none, 19, 10, "十");
    // Shift makes the layout report the sign and not the digit, so the scan code has to tell which
    // key it was. The next row has no scan code, and there the reported key decides.
    digit("shift+3 reported as #", Qt::Key_NumberSign, shift, 12, 3, "3");
    digit("shift+3 without scan code", Qt::Key_3, shift, 0, 3, "3");
    digit("ctrl+4", Qt::Key_4, ctrl, 13, 4, "4");
    digit("alt+7", Qt::Key_7, alt, 16, 7, "7");
    // On a layout whose top row gives other characters unshifted, the key's place still counts:
    // code 10 is 1 and code 11 is 2.
    digit("top row giving & unshifted", Qt::Key_Ampersand, none, 10, 1, "1");
    digit("top row giving a letter", Qt::Key_Eacute, none, 11, 2, "2");

    // Each letter with its index into Colors and ColorNames. The scan code is 0, so these rows
    // show that the letter alone is enough.
    const struct {
        const char* name;
        int key;
        int index;
    } letters[] = {
        {"R", Qt::Key_R, 0}, {"O", Qt::Key_O, 1}, {"Y", Qt::Key_Y, 2},  {"G", Qt::Key_G, 3},
        {"S", Qt::Key_S, 4}, {"B", Qt::Key_B, 5}, {"P", Qt::Key_P, 6},  {"N", Qt::Key_N, 7},
        {"W", Qt::Key_W, 8}, {"A", Qt::Key_A, 9}, {"K", Qt::Key_K, 10},
    };
    for (const auto& l : letters)
        QTest::newRow(l.name) << l.key << none << 0u << Unchanged << l.index << Unchanged
                              << RecordingVoiceClient::TextLine(ColorNames[l.index]);
    QTest::newRow("shift+K") << int(Qt::Key_K) << shift << 0u << Unchanged << 10 << Unchanged
                             << RecordingVoiceClient::TextLine(ColorNames[10]);

    // A letter of another script is the letter the US layout has on its key
    // (XKB key codes); a Latin letter is the layout's own, wherever its key is.
    const struct {
        const char* name;
        int key;
        int modifiers;
        uint scan;
        int index;
    } placed[] = {
        {"Cyrillic К on the R key", 0x41A, none, 27, 0},
        {"Cyrillic Щ on the O key", 0x429, none, 32, 1},
        {"Cyrillic Ф on the A key", 0x424, none, 38, 9},
        {"Cyrillic Л on the K key, shifted", 0x41B, shift, 45, 10},
        {"Cyrillic И on the B key, with ctrl", 0x418, ctrl, 56, 5},
        {"Greek Ρ on the R key", 0x3A1, none, 27, 0},
        {"Hebrew ש on the A key", 0x5E9, none, 38, 9},
        {"Arabic ش on the A key", 0x634, none, 38, 9},
        {"AZERTY A on the Q key", Qt::Key_A, none, 24, 9},
        {"AZERTY W on the Z key", Qt::Key_W, none, 52, 8},
    };
    // Code 27 is the US layout's R key, so a Cyrillic or Greek letter there paints palette entry
    // 0. The AZERTY A has code 24, the US Q key, yet still acts as A.
    for (const auto& p : placed)
        QTest::newRow(p.name) << p.key << p.modifiers << p.scan << Unchanged << p.index << Unchanged
                              << RecordingVoiceClient::TextLine(ColorNames[p.index]);
    // Ctrl and Alt together do not stop a letter from working.
    QTest::newRow("ctrl+alt+G") << int(Qt::Key_G) << (ctrl | alt) << 0u << Unchanged << 3
                                << Unchanged << RecordingVoiceClient::TextLine(ColorNames[3]);

    for (const auto& [name, key] : {std::pair{"C", int(Qt::Key_C)}, {"F2", int(Qt::Key_F2)}})
        QTest::newRow(name) << key << none << 0u << Unchanged << EachOneFurther << Unchanged
                            << Line("改變顏色");
    QTest::newRow("shift+C") << int(Qt::Key_C) << shift << 0u << Unchanged << EachOneFurther
                             << Unchanged << Line("改變顏色");

    // The board starts with circles, so F5 changes nothing visible and its effect shows in the
    // spoken line alone; F6 and F7 change the kind as well.
    QTest::newRow("F5") << int(Qt::Key_F5) << none << 0u << Unchanged << RingColours
                        << int(TShapeType::stCircle) << Line("圓形");
    QTest::newRow("F6") << int(Qt::Key_F6) << none << 0u << Unchanged << RingColours
                        << int(TShapeType::stRoundSquare) << Line("圓角方形");
    QTest::newRow("F7") << int(Qt::Key_F7) << none << 0u << Unchanged << RingColours
                        << int(TShapeType::stSquare) << Line("正方形");
    QTest::newRow("ctrl+F7") << int(Qt::Key_F7) << ctrl << 0u << Unchanged << RingColours
                             << int(TShapeType::stSquare) << Line("正方形");

    // Keys that must do nothing. Keypad digits are refused with and without a scan code, a #
    // without one does not stand for 3, and a non-Latin letter needs a scan code, a key other than
    // the keypad's and a US letter there that has an action.
    const struct {
        const char* name;
        int key;
        int modifiers;
        uint scan;
    } silent[] = {
        {"keypad 5", Qt::Key_5, keypad, 84},
        {"keypad 0", Qt::Key_0, keypad, 90},
        {"keypad 3 without scan code", Qt::Key_3, keypad, 0},
        {"escape", Qt::Key_Escape, none, 9},
        {"enter", Qt::Key_Return, none, 36},
        {"left arrow", Qt::Key_Left, none, 113},
        {"tab", Qt::Key_Tab, none, 23},
        {"F3", Qt::Key_F3, none, 69},
        {"F4", Qt::Key_F4, none, 70},
        {"F8", Qt::Key_F8, none, 74},
        {"Z", Qt::Key_Z, none, 52},
        {"# elsewhere", Qt::Key_NumberSign, shift, 0},
        {"AZERTY Q on the A key", Qt::Key_Q, none, 38},
        {"AZERTY M on the ; key", Qt::Key_M, none, 47},
        {"German Ä on the ' key", Qt::Key_Adiaeresis, none, 48},
        {"Cyrillic В on the D key", 0x412, none, 40},
        {"Cyrillic Ж on the ; key", 0x416, none, 47},
        {"Cyrillic К without scan code", 0x41A, none, 0},
        {"Greek Α on the keypad", 0x391, keypad, 38},
    };
    for (const auto& s : silent)
        QTest::newRow(s.name) << s.key << s.modifiers << s.scan << Unchanged << RingColours
                              << Unchanged << QString();
}

void InputKeysTest::keyMap()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(uint, scanCode);
    QFETCH(int, count);
    QFETCH(int, paletteIndex);
    QFETCH(int, kind);
    QFETCH(QString, spoken);

    // Each row gets a new board, so the expected values can start from ten circles in ring
    // colours.
    RecordedBoard fixture;
    TForm1& board = *fixture.board;
    QVERIFY(fixture.voice.ok());
    PressKey(board, key, Qt::KeyboardModifiers(modifiers), scanCode);

    const QStringList expectedCalls =
        spoken.isNull() ? QStringList() : QStringList{QStringLiteral("stop"), spoken};
    QCOMPARE(fixture.voice.calls(), expectedCalls);
    QCOMPARE(ShownCount(board), count == Unchanged ? 10 : count);
    QVERIFY(ShownArePrefix(board));
    for (int i = 0; i < board.State().ShapeCount(); ++i) {
        const Shape* shape = board.Controls().Shapes[i];
        // ShapeColors() is the fixed ring and not what is painted now: after C, shape 0 shows
        // entry 1 and shape 9 shows entry 0, while the ring itself stays as it was.
        TColor expected = board.State().ShapeColors()[i];
        if (paletteIndex >= 0)
            expected = Colors[paletteIndex];
        else if (paletteIndex == EachOneFurther)
            expected = board.State().ShapeColors()[(i + 1) % board.State().ShapeCount()];
        QCOMPARE(shape->brushColor(), expected);
        // The outline must change along with the fill, or an edge of the old colour would remain.
        QCOMPARE(shape->penColor(), expected);
        QCOMPARE(int(shape->kind()), kind == Unchanged ? int(TShapeType::stCircle) : kind);
    }
    QVERIFY(board.isVisible()); // F4 alone never closes the board
}

void InputKeysTest::altGrLetterActsAsWithout_data()
{
    // What the key writes with AltGr, where it is (XKB key code), the letter
    // Windows names it by, and the palette entry it paints (or C's turn).
    QTest::addColumn<int>("key");
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<uint>("virtualKey");
    QTest::addColumn<int>("paletteIndex");
    QTest::addColumn<bool>("layoutNeeded"); // only the platform's layout can tell
    // The event carries the character AltGr produces, here ®, so the key value no longer says R.
    // The board has to find out that this key gives R without AltGr and then paint entry 0.
    QTest::newRow("US intl R gives ®") << int(Qt::Key_registered) << 27u << uint('R') << 0 << true;
    QTest::newRow("US intl S gives ß") << int(Qt::Key_ssharp) << 39u << uint('S') << 4 << true;
    QTest::newRow("US intl N gives ñ") << int(Qt::Key_Ntilde) << 57u << uint('N') << 7 << true;
    QTest::newRow("US intl A gives á") << int(Qt::Key_Aacute) << 38u << uint('A') << 9 << true;
    QTest::newRow("US intl C gives ©")
        << int(Qt::Key_copyright) << 54u << uint('C') << EachOneFurther << true;
    QTest::newRow("AZERTY A gives æ") << int(Qt::Key_AE) << 24u << uint('A') << 9 << true;
    QTest::newRow("German K gives ĸ") << 0x138 << 45u << uint('K') << 10 << true;
    // Qt itself names ſ by S: the board needs no layout for it.
    QTest::newRow("German S gives ſ") << int(Qt::Key_S) << 39u << uint('S') << 4 << false;
}

void InputKeysTest::altGrLetterActsAsWithout()
{
    QFETCH(int, key);
    QFETCH(uint, scanCode);
    QFETCH(uint, virtualKey);
    QFETCH(int, paletteIndex);
    QFETCH(bool, layoutNeeded);
#ifdef _WIN32
    // Windows reports AltGr as Ctrl+Alt, and names the key by its virtual-key code.
    const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
    Q_UNUSED(layoutNeeded)
#else
    // X reports AltGr as the group switch; what the key gives without it only
    // the X server can say (the keyboard layouts run of tests/e2e asks it).
    const Qt::KeyboardModifiers altGr = Qt::GroupSwitchModifier;
    // Elsewhere than on Windows this leaves the ſ row to run, the one whose key value is already
    // the plain letter.
    if (layoutNeeded)
        QSKIP("offscreen, no keyboard layout can be read");
#endif
    RecordedBoard fixture;
    TForm1& board = *fixture.board;
    // Built by hand and not through PressKey(), because the virtual-key code has to be passed too.
    QKeyEvent press(QEvent::KeyPress, key, altGr, NativeScanCode(scanCode), virtualKey, 0);
    QApplication::sendEvent(&board, &press);
    const QString spoken = paletteIndex == EachOneFurther
                               ? Line("改變顏色")
                               : RecordingVoiceClient::TextLine(ColorNames[paletteIndex]);
    QCOMPARE(fixture.voice.calls(), (QStringList{QStringLiteral("stop"), spoken}));
    for (int i = 0; i < board.State().ShapeCount(); ++i) {
        const TColor expected =
            paletteIndex == EachOneFurther
                ? board.State().ShapeColors()[(i + 1) % board.State().ShapeCount()]
                : Colors[paletteIndex];
        QCOMPARE(board.Controls().Shapes[i]->brushColor(), expected);
    }
}

void InputKeysTest::spaceRunsThroughAllElevenColours()
{
    RecordedBoard fixture;
    TForm1& board = *fixture.board;
    // The turn is read from the board and not taken to be 0, so the test holds for any starting
    // colour.
    const int first = board.State().SpaceTurn();
    std::vector<TColor> painted;
    // Twelve presses are one more than the palette has colours, so the last must come back to the
    // first.
    for (int press = 0; press < 12; ++press) {
        // Clears the record, so that the comparison below sees this press's two calls and no
        // earlier ones.
        fixture.voice.clear();
        PressKey(board, Qt::Key_Space, Qt::NoModifier, 65, QStringLiteral(" "));
        // A press paints with the turn as it stood before and then advances it: the first press
        // uses Colors[first], not the one after.
        const TColor expected = Colors[(first + press) % PaletteSize];
        QCOMPARE(board.Controls().Shapes[3]->brushColor(), expected);
        QCOMPARE(fixture.voice.calls(),
                 (QStringList{QStringLiteral("stop"),
                              RecordingVoiceClient::TextLine(ColorName(expected))}));
        painted.push_back(expected);
    }
    // The counter itself goes on rising and is reduced modulo the palette size when it is used.
    QCOMPARE(board.State().SpaceTurn(), first + 12);
    QCOMPARE(painted[11], painted[0]);
    // Sorting brings equal colours together, so finding no equal neighbours among the first eleven
    // proves that they all differ.
    std::sort(painted.begin(), painted.begin() + 11);
    QVERIFY(std::adjacent_find(painted.begin(), painted.begin() + 11) == painted.begin() + 11);
}

void InputKeysTest::heldSpaceRepeatsItsAction()
{
    RecordedBoard fixture;
    TForm1& board = *fixture.board;
    const int first = board.State().SpaceTurn();
    // The first press is a real one and the next four are marked as auto-repeat; all five must act
    // alike.
    for (int i = 0; i < 5; ++i)
        PressKey(board, Qt::Key_Space, Qt::NoModifier, 65, QStringLiteral(" "), i > 0);
    QCOMPARE(board.State().SpaceTurn(), first + 5);
    // Five presses with two calls each, "stop" and the colour's name.
    QCOMPARE(fixture.voice.calls().size(), 10);
    QCOMPARE(board.Controls().Shapes[0]->brushColor(), Colors[(first + 4) % PaletteSize]);
}

void InputKeysTest::resetKeysTurnTheRingOneFurtherEachTime()
{
    RecordedBoard fixture;
    TForm1& board = *fixture.board;
    for (const int key : {int(Qt::Key_I), int(Qt::Key_F1), int(Qt::Key_I)}) {
        // Disturbs a place and the number shown, so the reset has something to restore and
        // something to leave alone.
        board.Controls().Shapes[2]->move(-500, 900);
        PressKey(board, Qt::Key_7, Qt::NoModifier, 16);
        fixture.voice.clear();
        const int before = board.State().ResetTurn();
        const int spaceBefore = board.State().SpaceTurn();
        PressKey(board, key, Qt::NoModifier, 0);
        QCOMPARE(board.State().ResetTurn(), before + 1);
        QCOMPARE(board.State().SpaceTurn(), spaceBefore);
        QCOMPARE(fixture.voice.calls(),
                 (QStringList{QStringLiteral("stop"), Line("回到原來的樣子")}));
        for (int i = 0; i < board.State().ShapeCount(); ++i) {
            // The turn is raised before painting: with the new turn at 1, shape 0 takes ring entry
            // 1 and shape 9 wraps round to entry 0.
            QCOMPARE(board.Controls().Shapes[i]->brushColor(),
                     board.State().ShapeColors()[(board.State().ResetTurn() + i) %
                                                 board.State().ShapeCount()]);
            // The starting places run in four columns 200 apart, each shape 50 lower than the one
            // before. Shape 5 is at (1 * 200 + 128, 5 * 50 + 108) = (328, 358).
            QCOMPARE(board.Controls().Shapes[i]->pos(), QPoint((i % 4) * 200 + 128, i * 50 + 108));
        }
        QCOMPARE(ShownCount(board), 7); // visibility stays
    }
}

void InputKeysTest::initializeButtonKeepsCountersAndKind()
{
    RecordedBoard fixture;
    TForm1& board = *fixture.board;
    // Moves each piece of state off its start: the kind, both turns, the colours, the number shown
    // and one place. What the button restores can then be told from what it keeps.
    PressKey(board, Qt::Key_F7, Qt::NoModifier, 0);
    PressKey(board, Qt::Key_I, Qt::NoModifier, 0);
    PressKey(board, Qt::Key_Space, Qt::NoModifier, 65, QStringLiteral(" "));
    PressKey(board, Qt::Key_2, Qt::NoModifier, 11);
    board.Controls().Shapes[0]->move(700, 700);
    const int space = board.State().SpaceTurn();
    const int reset = board.State().ResetTurn();
    fixture.voice.clear();

    board.BtnInitializeClick();
    // The button first shows all ten shapes and then restores them, and each step speaks with a
    // "stop" of its own, which makes four calls.
    QCOMPARE(fixture.voice.calls(), (QStringList{QStringLiteral("stop"), Line("十"),
                                                 QStringLiteral("stop"), Line("回到原來的樣子")}));
    QCOMPARE(board.State().SpaceTurn(), space);
    QCOMPARE(board.State().ResetTurn(), reset);
    QCOMPARE(ShownCount(board), 10);
    for (int i = 0; i < board.State().ShapeCount(); ++i) {
        QCOMPARE(board.Controls().Shapes[i]->brushColor(), board.State().ShapeColors()[i]);
        QCOMPARE(board.Controls().Shapes[i]->pos(), QPoint((i % 4) * 200 + 128, i * 50 + 108));
        // The kind chosen with F7 survives; the button restores colours, places and visibility.
        QCOMPARE(board.Controls().Shapes[i]->kind(), TShapeType::stSquare);
    }
    // The next I goes on from the last I, the next Space from the last Space.
    PressKey(board, Qt::Key_I, Qt::NoModifier, 0);
    QCOMPARE(board.Controls().Shapes[0]->brushColor(),
             board.State().ShapeColors()[(reset + 1) % 10]);
    PressKey(board, Qt::Key_Space, Qt::NoModifier, 65, QStringLiteral(" "));
    QCOMPARE(board.Controls().Shapes[0]->brushColor(), Colors[space % PaletteSize]);
}

void InputKeysTest::digitsOnlyChangeVisibility()
{
    RecordedBoard fixture;
    TForm1& board = *fixture.board;
    PressKey(board, Qt::Key_F6, Qt::NoModifier, 0);
    // Shape 8 is hidden by the 3 and shown again by the 0, so its place, colour and kind must come
    // through being hidden.
    board.Controls().Shapes[8]->move(10, 20);
    PressKey(board, Qt::Key_3, Qt::NoModifier, 12);
    QCOMPARE(ShownCount(board), 3);
    PressKey(board, Qt::Key_0, Qt::NoModifier, 19);
    QCOMPARE(ShownCount(board), 10);
    QCOMPARE(board.Controls().Shapes[8]->pos(), QPoint(10, 20));
    QCOMPARE(board.Controls().Shapes[8]->brushColor(), board.State().ShapeColors()[8]);
    QCOMPARE(board.Controls().Shapes[8]->kind(), TShapeType::stRoundSquare);
}

QTEST_MAIN(InputKeysTest)
#include "test_input_keys.moc"
