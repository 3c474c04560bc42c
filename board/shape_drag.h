// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QPointer>

class QEvent;
class QObject;
class QWindow;
class Shape;

// The one drag of the board's play shapes: begun by a press on a shape,
// followed while the button that began it is held, ended by a release or by
// anything that takes the pointer away.
class ShapeDrag
{
public:
    // A press of `button` on `shape` at `grip`, in the shape's own coordinates.
    void Begin(Shape* shape, Qt::MouseButton button, QPoint grip);
    // A move to `pointer`, in the dragged shape's own coordinates: the gripped
    // point follows it while the drag's button is held; without it the drag ends.
    // The caller need not say which shape saw the move: while a button is held
    // Qt sends every move to the widget the press landed on, which is the
    // dragged shape, so `pointer` is always in that shape's coordinates.
    void Follow(Qt::MouseButtons buttons, QPoint pointer);
    void End();

    // The board window saw a move: no shape holds the pointer any more, so a
    // drag not following the window has lost its hold.
    void BoardMoved();
    // The board window saw a release of `button`.
    void BoardReleased(Qt::MouseButton button);
    // Qt stops delivering the mouse to a widget once it is hidden, so a
    // dragged shape hidden by a digit key is followed from `window`'s own
    // events; `watched` and `event` come from the board's event filter.
    void Watch(QObject* watched, QEvent* event, QWindow* window);

    bool Dragging() const { return dragging_; }
    // The point gripped, in the dragged shape's own coordinates.
    int DragX() const { return grip_.x(); }
    int DragY() const { return grip_.y(); }
    Shape* shape() const;
    Qt::MouseButton button() const { return button_; }

private:
    bool dragging_ = false;
    QPointer<Shape> itemInMotion_;
    QPoint grip_; // taken at the press: the point of the shape kept under the pointer
    Qt::MouseButton button_ = Qt::NoButton;
    // Qt never gives the pointer back to a shape hidden mid-drag, even once
    // it is shown again: from then on the drag follows the window's events.
    bool followsWindow_ = false;
};
