// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QMouseEvent;
class QWidget;
class QWindow;

// Only a left press holds the pointer for the widget it landed on. Qt holds
// it for a press of any button; here the presses and releases of the other
// buttons, and the moves while only they are held, go to the widget under
// the pointer, and Qt sees the left button as if it were the only one.
class LeftButtonCapture : public QObject
{
    Q_OBJECT
public:
    // Watches the mouse events of `window`, the window of `top`, for as
    // long as the window lives.
    LeftButtonCapture(QWindow* window, QWidget* top);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandOnLeftAlone(QMouseEvent& event);
    bool HandToWidgetUnderPointer(QMouseEvent& event);

    QWindow* window_;
    QWidget* top_;
};
