#pragma once

#include "board/big5.h"
#include "board/board_form.h"
#include "board/shape.h"
#include "platform/input_method.h"
#include "recording_voice_client.h"
#include "voice/speech_binding.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <memory>

#ifdef _WIN32
inline const QString VoiceFileName = QStringLiteral("govcapi.dll");
inline const QString ProductVoicePlace = QStringLiteral("c:\\going32\\govcapi.dll");
#else
inline const QString VoiceFileName = QStringLiteral("govcapi.so");
inline const QString ProductVoicePlace = QStringLiteral("/opt/going32/govcapi.so");
#endif

// Where the recording stand-in voice and its variants are built, each as
// <folder>/<variant>/govcapi.so (govcapi.dll on Windows). A Windows build is
// run where the build tree has a drive letter of its own, so there the folder
// is found beside the test program.
inline QString TestVoicesFolder()
{
#ifdef _WIN32
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                    QStringLiteral("/voices"));
#else
    return QStringLiteral(PINDORO_TEST_VOICES);
#endif
}

inline QString TestVoicePath(const QString& variant)
{
    return QDir::toNativeSeparators(TestVoicesFolder() + QLatin1Char('/') + variant +
                                    QLatin1Char('/') + VoiceFileName);
}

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
    for (Shape* shape : board.Shapes)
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
