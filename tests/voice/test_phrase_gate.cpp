// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Input that reaches the board in one pass through the platform's queue, as
// a storm of keys does: phrases a later queued input cuts are never spoken,
// every other phrase is, and every input still changes the shapes.

#include "board/palette.h"
#include "board/phrases.h"
#include "board_fixture.h"

#include <QMouseEvent>
#include <qpa/qwindowsysteminterface.h>

namespace
{

// Puts a key event into the platform's queue, as the platform plug-in does
// with what the window system sends, without delivering it.
void QueueKey(QWindow* window, QChar c, QEvent::Type type)
{
    const int key = c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(c.toUpper().unicode());
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, type, key, Qt::NoModifier, QString(c));
}

// Presses and releases of each key, all queued before any is delivered.
void QueueKeys(QWindow* window, const QString& keys)
{
    for (const QChar c : keys) {
        QueueKey(window, c, QEvent::KeyPress);
        QueueKey(window, c, QEvent::KeyRelease);
    }
}

void QueueRightClick(QWindow* window, QPoint at)
{
    const QPointF global = window->mapToGlobal(at);
    for (const Qt::MouseButtons held : {Qt::MouseButtons(Qt::RightButton), Qt::MouseButtons()}) {
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, at, global, held, Qt::RightButton,
            held ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease);
    }
}

QStringList Said(const Text& big5)
{
    return {QStringLiteral("stop"), RecordingVoiceClient::TextLine(big5)};
}

} // namespace

class PhraseGateTest : public QObject
{
    Q_OBJECT
private slots:
    void queuedInputCutsOnlyWhatItWouldCut_data();
    void queuedInputCutsOnlyWhatItWouldCut();
    void rightClickQueuedBehindKeys();
    void inputOneAtATimeIsSpokenAtOnce();
};

void PhraseGateTest::queuedInputCutsOnlyWhatItWouldCut_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<int>("shown");
    QTest::addColumn<TColor>("colour");
    // X, Q and the arrow keys do nothing: they cut no phrase.
    QTest::newRow("the last of three") << "5r3" << Said(TForm1::NumberText(3)) << 3 << Colors[0];
    QTest::newRow("a silent key after it cuts nothing")
        << "6bxq" << Said(ColorNames[5]) << 6 << Colors[5];
    QTest::newRow("one key alone") << "7" << Said(TForm1::NumberText(7)) << 7 << Colors[0];
    QTest::newRow("every space counts") << "   " << Said(ColorNames[2]) << 10 << Colors[2];
}

void PhraseGateTest::queuedInputCutsOnlyWhatItWouldCut()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, said);
    QFETCH(int, shown);
    QFETCH(TColor, colour);
    RecordedBoard recorded;
    QueueKeys(recorded.window(), keys);
    QTRY_COMPARE(recorded.voice.calls(), said);
    QTest::qWait(50); // nothing held back comes later
    QCOMPARE(recorded.voice.calls(), said);
    QCOMPARE(ShownCount(*recorded.board), shown);
    QCOMPARE(recorded.board->Controls().Shapes[0]->brushColor(), colour);
}

void PhraseGateTest::rightClickQueuedBehindKeys()
{
    RecordedBoard recorded;
    TForm1& board = *recorded.board;
    QueueKeys(recorded.window(), QStringLiteral("1k"));
    QueueRightClick(recorded.window(), recorded.at(board.Controls().Shapes[0], QPoint(80, 80)));
    const QStringList said = Said(PhraseText(Phrase::Turn) + ColorNames[1]); // black, then orange
    QTRY_COMPARE(recorded.voice.calls(), said);
    QTest::qWait(50);
    QCOMPARE(recorded.voice.calls(), said);
    QCOMPARE(board.Controls().Shapes[0]->brushColor(), Colors[1]);
}

void PhraseGateTest::inputOneAtATimeIsSpokenAtOnce()
{
    RecordedBoard recorded;
    // Each phrase reaches the voice while its key is handled, as when a
    // child types: the key's release comes later.
    for (const QChar c : QStringLiteral("5r3")) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QueueKey(recorded.window(), c, type);
            QWindowSystemInterface::flushWindowSystemEvents();
        }
    }
    QCOMPARE(recorded.voice.calls(),
             Said(TForm1::NumberText(5)) + Said(ColorNames[0]) + Said(TForm1::NumberText(3)));
}

QTEST_MAIN(PhraseGateTest)
#include "test_phrase_gate.moc"
