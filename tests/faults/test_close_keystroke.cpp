// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fault_support.h"

#include "big5/big5_qt.h"
#include "board/shape.h"

#include <QPointer>

// Alt+F4 as a toddler's fist hits it: in the middle of a drag, while the
// voice speaks. The board closes, and goes cleanly.
class CloseKeystrokeTest : public QObject
{
    Q_OBJECT
private slots:
    void closesMidDragAndMidSpeech_data();
    void closesMidDragAndMidSpeech();
};

void CloseKeystrokeTest::closesMidDragAndMidSpeech_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<Qt::MouseButton>("dragButton"); // NoButton: no drag
    QTest::addColumn<bool>("speaking");

    const QString recorder = TestVoicePath(QStringLiteral("recording_voice"));
    QTest::newRow("left drag, silent") << QString() << Qt::LeftButton << false;
    QTest::newRow("middle drag, recorder") << recorder << Qt::MiddleButton << false;
#ifdef PINDORO_GOVCAPI
    const QString real = QStringLiteral(PINDORO_GOVCAPI);
    QTest::newRow("speaking") << real << Qt::NoButton << true;
    QTest::newRow("left drag, speaking") << real << Qt::LeftButton << true;
#endif
}

void CloseKeystrokeTest::closesMidDragAndMidSpeech()
{
    QFETCH(QString, voice);
    QFETCH(Qt::MouseButton, dragButton);
    QFETCH(bool, speaking);

    auto board = BoardWithVoiceAt(voice.isEmpty() ? QStringList() : QStringList{voice});
    QVERIFY(ShowAndAsk(*board, 10));
    QWindow* window = board->windowHandle();
    QPointer<Shape> shape = board->Controls().Shapes[9];
    const QPoint grip = shape->mapTo(board.get(), shape->rect().center());
    if (dragButton != Qt::NoButton) {
        QTest::mousePress(window, dragButton, {}, grip);
        QTest::mouseMove(window, grip + QPoint(30, 20));
        QVERIFY(board->Drag().Dragging());
        QCOMPARE(board->Drag().shape(), shape);
    }
    if (speaking) {
        board->Speak(ToBig5(QStringLiteral("回到原來的樣子，全部變一個顏色，回到原來的樣子")));
        QTest::qWait(50);
    }

    QTest::keyClick(window, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(board->isHidden());
    // The window is gone and the pointer with it: no drag lives on.
    QTRY_VERIFY(!board->Drag().Dragging());
    if (dragButton != Qt::NoButton)
        QTest::mouseRelease(window, dragButton, {}, grip + QPoint(30, 20));
    board.reset();
    QVERIFY(shape.isNull());
    QTest::qWait(100);
}

QTEST_MAIN(CloseKeystrokeTest)
#include "test_close_keystroke.moc"
