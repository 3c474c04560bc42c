// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board_fixture.h"

#include <QString>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <memory>

// A board whose voice is looked for only at `places`.
inline std::unique_ptr<TForm1> BoardWithVoiceAt(const QStringList& places)
{
    return std::make_unique<TForm1>(EnvironmentWithVoiceAt(places));
}

// Shows the board and asks it for `count` shapes with a digit key.
inline bool ShowAndAsk(TForm1& board, int count)
{
    board.show();
    if (!QTest::qWaitForWindowActive(&board))
        return false;
    QTest::keyClick(board.windowHandle(), Qt::Key(Qt::Key_0 + count % 10));
    return ShownCount(board) == count;
}
