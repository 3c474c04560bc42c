#pragma once

#include "board/board_form.h"
#include "board/shape.h"
#include "platform/input_method.h"
#include "voice/speech_binding.h"

#include <QString>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <memory>

// A board whose voice is looked for only at `places`.
inline std::unique_ptr<TForm1> BoardWithVoiceAt(const QStringList& places)
{
    BoardEnvironment outside{{}, PlatformInputMethods()};
    for (const QString& place : places)
        outside.voicePlaces.push_back(place.toStdString());
    return std::make_unique<TForm1>(std::move(outside));
}

inline int ShownShapes(const TForm1& board)
{
    int shown = 0;
    for (const QWidget* shape : board.Shapes)
        shown += shape->isHidden() ? 0 : 1;
    return shown;
}

// Shows the board and asks it for `count` shapes with a digit key.
inline bool ShowAndAsk(TForm1& board, int count)
{
    board.show();
    if (!QTest::qWaitForWindowActive(&board))
        return false;
    QTest::keyClick(board.windowHandle(), Qt::Key(Qt::Key_0 + count % 10));
    return ShownShapes(board) == count;
}
