// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "big5/big5_qt.h"
#include "board/board_form.h"
#include "board/shape.h"
#include "platform/input_method.h"
#include "recording_voice_client.h"
#include "test_voices.h"
#include "voice/speech_binding.h"

#include <QTest>
#include <memory>

inline BoardEnvironment EnvironmentWithVoiceAt(const QStringList& places)
{
    BoardEnvironment outside;
    outside.voicePlaces.clear();
    for (const QString& place : places)
        outside.voicePlaces.push_back(place.toStdString());
    return outside;
}

// The recorder's line for speaking `utf8` as the board does, in Big5.
inline QString SpokenLine(const QString& utf8)
{
    return RecordingVoiceClient::TextLine(ToBig5(utf8));
}

inline int ShownCount(const TForm1& board)
{
    int shown = 0;
    for (Shape* shape : board.Controls().Shapes)
        shown += shape->isVisibleTo(&board);
    return shown;
}

// A shown board speaking into the recording voice, with the calls of its
// start-up cleared.
struct RecordedBoard {
    RecordedBoard() : voice(TestVoicePath(QStringLiteral("recording_voice")))
    {
        board = std::make_unique<TForm1>(
            EnvironmentWithVoiceAt({TestVoicePath(QStringLiteral("recording_voice"))}));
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
