// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "input_event.h"

#include <QWidget>
#include <memory>

class QWindow;

// Hands monkey events to the board's window the way the window system does:
// mouse and keys through Qt's window-system entry, so Qt's own routing, mouse
// grab and double-click detection decide who gets what; keys that carry a
// scan code through the window object, which routes them to the focus widget.
class BoardDriver
{
public:
    explicit BoardDriver(QWidget& board);

    void deliver(const InputEvent& event);
    // Shows the board again after it was closed, and gives it the focus.
    bool reopen();

private:
    bool activate(QWidget& window);
    void deliverKey(const InputEvent& event);

    QWidget& board_;
    // Another window of ours, to take the focus from the board.
    std::unique_ptr<QWidget> other_;
    int timestamp_ = 1;
};
