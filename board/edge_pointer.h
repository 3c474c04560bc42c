// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWindow;

// Keeps the screen's last pixel column and row on the board's window under
// a desktop scale factor. Qt finds the widget under the pointer by rounding
// its position in logical pixels, and the last device pixel lies half a
// logical pixel or more into the last column (1279 / 1.5 = 852.67 on a
// 1280-wide screen, 853 logical wide): rounded, it falls past the window and
// hits no edge strip. Such a mouse event is handed on with its position
// pulled back onto the last logical column or row.
class EdgePointer : public QObject
{
    Q_OBJECT
public:
    // Watches `window`'s mouse events for as long as the window lives.
    explicit EdgePointer(QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWindow* window_;
};
