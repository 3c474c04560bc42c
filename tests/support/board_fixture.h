#pragma once

#include "board/board_form.h"
#include "recording_voice_client.h"

#include <QTest>
#include <memory>

// Where the recording stand-in voice and its variants are built.
inline QString TestVoicePath(const QString& variant)
{
    return QStringLiteral(PINDORO_TEST_VOICES "/%1/govcapi.so").arg(variant);
}

inline BoardOutside OutsideWithVoiceAt(const QStringList& places)
{
    BoardOutside outside;
    outside.voicePlaces.clear();
    for (const QString& place : places)
        outside.voicePlaces.push_back(place.toStdString());
    return outside;
}

// A shown board speaking into the recording voice, with the calls of its
// start-up cleared.
struct RecordedBoard {
    RecordedBoard() : voice(TestVoicePath(QStringLiteral("recording_voice")))
    {
        board = std::make_unique<TForm1>(
            OutsideWithVoiceAt({TestVoicePath(QStringLiteral("recording_voice"))}));
        board->show();
        QVERIFY(QTest::qWaitForWindowExposed(board.get()));
        voice.clear();
    }

    QWindow* window() const { return board->windowHandle(); }
    // A point of `widget` in the board window's coordinates.
    QPoint at(const QWidget* widget, QPoint local) const
    {
        return widget->mapTo(board.get(), local);
    }

    RecordingVoiceClient voice;
    std::unique_ptr<TForm1> board;
};
