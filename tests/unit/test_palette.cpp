// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "big5/big5_qt.h"
#include "big5_cases.h"
#include "board/board_form.h"
#include "board/palette.h"
#include "platform/input_method.h"

#include <QTest>

class PaletteTest : public QObject
{
    Q_OBJECT
private slots:
    void big5Bytes_data();
    void big5Bytes();
    void big5RoundTripOfShownTexts();
    void big5BadBytesSkipped_data();
    void big5BadBytesSkipped();
    void colorNames_data();
    void colorNames();
    void colorNameOutsidePalette_data();
    void colorNameOutsidePalette();
    void ringHoldsRedToGreyWithoutBlack();
    void nextColor_data();
    void nextColor();
    void numberText_data();
    void numberText();
};

void PaletteTest::big5Bytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("red") << QStringLiteral("紅色") << QByteArray::fromHex("acf5a6e2");
    QTest::newRow("ten") << QStringLiteral("十") << QByteArray::fromHex("a451");
    QTest::newRow("change") << QStringLiteral("變") << QByteArray::fromHex("c5dc");
    QTest::newRow("product") << QStringLiteral("自然輸入法")
                             << QByteArray::fromHex("a6dbb54dbfe9a44aaa6b");
    QTest::newRow("corner brackets")
        << QStringLiteral("『Pindoro』")
        << QByteArray::fromHex("a179") + "Pindoro" + QByteArray::fromHex("a17a");
    // The literal is split because a hex escape takes in every hex digit that follows: \x511 would
    // be read as one escape.
    QTest::newRow("digits stay ascii") << QStringLiteral("2十1")
                                       << QByteArray("2\xa4\x51"
                                                     "1");
    QTest::newRow("empty") << QString() << QByteArray();
}

void PaletteTest::big5Bytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // Compared as hex, so a failure prints readable byte values.
    QCOMPARE(ToBig5(text).toHex(), bytes.toHex());
}

void PaletteTest::big5RoundTripOfShownTexts()
{
    for (const QString& text : {QStringLiteral("全部變一個顏色"), QStringLiteral("回到原來的樣子"),
                                QStringLiteral("歡迎使用『Tessivar』提供的『Pindoro』教學")})
        QCOMPARE(FromBig5(ToBig5(text)), text);
}

void PaletteTest::big5BadBytesSkipped_data()
{
#ifdef _WIN32
    // The columns big5 and text come from this call as well, since nothing else here adds them;
    // only the flag depends on the platform.
    AddBig5BadByteRows(true);
#else
    AddBig5BadByteRows(false);
#endif
}

void PaletteTest::big5BadBytesSkipped()
{
    QFETCH(QByteArray, big5);
    QFETCH(QString, text);
    QCOMPARE(FromBig5(big5), text);
}

void PaletteTest::colorNames_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("rgb");
    QTest::addColumn<QString>("name");
    // In palette order, since the row number is used as the index into Colors and ColorNames; the
    // table needs at least PaletteSize entries. The values are 0xRRGGBB.
    const struct {
        uint rgb;
        const char* name;
    } table[] = {
        {0xFF0000, "紅色"}, {0xFFC000, "橙色"}, {0xFFFF00, "黃色"}, {0x00FF00, "綠色"},
        {0x00FFFF, "青色"}, {0x0000FF, "藍色"}, {0xC000FF, "紫色"}, {0xFF00FF, "粉紅色"},
        {0xFFFFFF, "白色"}, {0xC0C0C0, "灰色"}, {0x000000, "黑色"},
    };
    for (int i = 0; i < PaletteSize; ++i)
        QTest::newRow(table[i].name) << i << table[i].rgb << QString::fromUtf8(table[i].name);
}

void PaletteTest::colorNames()
{
    QFETCH(int, index);
    QFETCH(uint, rgb);
    QFETCH(QString, name);
    // A TColor has red in its lowest byte, a QRgb in its third, so ToQColor has to swap red and
    // blue. QColor(QRgb) ignores the alpha byte, so the zero there still gives an opaque colour.
    QCOMPARE(ToQColor(Colors[index]), QColor(QRgb(rgb)));
    QCOMPARE(ColorNames[index].toHex(), ToBig5(name).toHex());
    // Looking the name up by colour has to agree with reading it by index.
    QCOMPARE(ColorName(Colors[index]).toHex(), ToBig5(name).toHex());
}

void PaletteTest::colorNameOutsidePalette_data()
{
    QTest::addColumn<uint>("color");
    // Red is 0x000000FF; one step off is enough for no name, as the match is exact.
    QTest::newRow("near red") << 0x000000FEu;
    QTest::newRow("board blue") << 0x00FFDADAu;
    // Black is 0, and its name must not be given when only the low three bytes are zero.
    QTest::newRow("high byte set on black") << 0x01000000u;
}

void PaletteTest::colorNameOutsidePalette()
{
    QFETCH(uint, color);
    QVERIFY(ColorName(color).isEmpty());
}

void PaletteTest::ringHoldsRedToGreyWithoutBlack()
{
    TForm1 board(BoardEnvironment{{}, PlatformInputMethods()});
    // Black, at index 10, comes after the ten compared here.
    QCOMPARE(int(board.State().ShapeColors().size()), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(board.State().ShapeColors()[i], Colors[i]);
}

void PaletteTest::nextColor_data()
{
    QTest::addColumn<uint>("from");
    QTest::addColumn<uint>("to");
    QTest::newRow("red to orange") << Colors[0] << Colors[1];
    QTest::newRow("pink to white") << Colors[7] << Colors[8];
    QTest::newRow("white to grey") << Colors[8] << Colors[9];
    QTest::newRow("grey back to red") << Colors[9] << Colors[0];
    // Black is not in the ring, and the next colour is the same as after red: index 1, not index
    // 0. The row below expects the same for a colour that is no palette entry.
    QTest::newRow("black to orange") << Colors[10] << Colors[1];
    QTest::newRow("outside palette to orange") << 0x00123456u << Colors[1];
}

void PaletteTest::nextColor()
{
    QFETCH(uint, from);
    QFETCH(uint, to);
    TForm1 board(BoardEnvironment{{}, PlatformInputMethods()});
    QCOMPARE(board.NextColor(from), TColor(to));
}

void PaletteTest::numberText_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "1";
    QTest::newRow("7") << 7 << "7";
    QTest::newRow("9") << 9 << "9";
    // The tens digit is written only from 2 up and the units digit only when not 0: 10 is the ten
    // sign alone, 11 adds 1, 20 is 2 and the sign, 47 is 4, the sign, 7.
    QTest::newRow("10") << 10 << "十";
    QTest::newRow("11") << 11 << "十1";
    QTest::newRow("13") << 13 << "十3";
    QTest::newRow("19") << 19 << "十9";
    QTest::newRow("20") << 20 << "2十";
    QTest::newRow("21") << 21 << "2十1";
    QTest::newRow("47") << 47 << "4十7";
    QTest::newRow("99") << 99 << "9十9";
}

void PaletteTest::numberText()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    // NumberText gives Big5 bytes, so the expected text is converted first.
    QCOMPARE(TForm1::NumberText(n).toHex(), ToBig5(text).toHex());
}

QTEST_MAIN(PaletteTest)
#include "test_palette.moc"
