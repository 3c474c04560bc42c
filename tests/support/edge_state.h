// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/board_form.h"

#include <QString>
#include <QtGlobal>

// How far each edge panel is open: its width (left, right) or height (top).
struct EdgeState {
    int left;
    int right;
    int top;
};

inline EdgeState Edges(const TForm1& board)
{
    return {board.Controls().NPanel->width(), board.Controls().CPanel->width(),
            board.Controls().SPanel->height()};
}

inline bool operator==(EdgeState a, EdgeState b)
{
    return a.left == b.left && a.right == b.right && a.top == b.top;
}

// For QCOMPARE's message.
inline char* toString(const EdgeState& s)
{
    return qstrdup(qPrintable(
        QStringLiteral("left %1, right %2, top %3").arg(s.left).arg(s.right).arg(s.top)));
}

// Every panel closed to its 2-pixel strip.
constexpr EdgeState AllClosed{2, 2, 2};
