// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QMouseEvent;
class QWidget;

// Gives a press or release on an edge panel's own surface between the
// screen's edge and one of its controls to that control. A child pushes the
// mouse against the edge and clicks: there lies the panel's edge line (and,
// under a scale factor, the last device pixels) rather than the number,
// swatch or button beside it, and the click would do nothing.
class EdgeClicks : public QObject
{
    Q_OBJECT
public:
    enum class Stack {
        Column, // controls stacked top to bottom, the panel along a side edge
        Row,    // controls side by side below the panel's top edge
    };

    // Watches `panel`'s own mouse buttons for as long as it lives.
    EdgeClicks(QWidget* panel, Stack stack);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control beside `at`, in the panel's coordinates, or none.
    QWidget* Beside(QPointF at) const;
    void Forward(QMouseEvent& event, QWidget* to);

    QWidget* panel_;
    Stack stack_;
    QPointer<QWidget> pressedOn_; // takes the release as Qt's own grab would
    bool forwarding_ = false;
};
