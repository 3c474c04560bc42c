// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fault_support.h"

#include "big5/big5_qt.h"

#include <QElapsedTimer>

namespace
{

// A phrase long enough to be still playing whatever the test does next.
Text LongPhrase()
{
    QString phrase;
    for (int i = 0; i < 20; ++i)
        phrase +=
            QStringLiteral("紅色，橙色，黃色，綠色，青色，藍色，紫色，粉紅色，白色，灰色，黑色。");
    return ToBig5(phrase);
}

} // namespace

// The board with our real espeak-ng voice, where the sound device fails it:
// none at all, or one that is lost with the library in the middle of a phrase.
// ctest's time limit stands for "no hang".
class RealVoiceFaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void speaksOnWithoutSoundDevice();
    void boardGoesWhileItsVoiceSpeaks_data();
    void boardGoesWhileItsVoiceSpeaks();
};

void RealVoiceFaultsTest::speaksOnWithoutSoundDevice()
{
    auto board = BoardWithVoiceAt({QStringLiteral(PINDORO_GOVCAPI)});
    QVERIFY(board->Voice().present());
    // Every key speaks: each one cuts the last phrase and hands on the next.
    for (int round = 0; round < 20; ++round) {
        for (int n = 1; n <= 10; ++n)
            QVERIFY(ShowAndAsk(*board, n));
    }
    board->Speak(LongPhrase());
    QVERIFY(ShowAndAsk(*board, 4));
    board.reset();
}

void RealVoiceFaultsTest::boardGoesWhileItsVoiceSpeaks_data()
{
    QTest::addColumn<int>("speakingMs");
    QTest::newRow("at once") << 0;
    QTest::newRow("mid-word") << 30;
    QTest::newRow("well into the phrase") << 400;
}

void RealVoiceFaultsTest::boardGoesWhileItsVoiceSpeaks()
{
    QFETCH(int, speakingMs);
    auto board = BoardWithVoiceAt({QStringLiteral(PINDORO_GOVCAPI)});
    QVERIFY(board->Voice().present());
    QVERIFY(ShowAndAsk(*board, 5));
    board->Speak(LongPhrase());
    QTest::qWait(speakingMs);
    // Stops the phrase and unloads the library while its worker is in it.
    board.reset();
    // The worker must not run on in unloaded code: give it the time to.
    QTest::qWait(200);
    auto next = BoardWithVoiceAt({QStringLiteral(PINDORO_GOVCAPI)});
    QVERIFY(next->Voice().present());
    QVERIFY(ShowAndAsk(*next, 2));
}

QTEST_MAIN(RealVoiceFaultsTest)
#include "test_real_voice_faults.moc"
