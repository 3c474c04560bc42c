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
    // A move to `pointer` over `sender`, in its own coordinates: `sender`
    // moves so that the gripped point lies under the pointer, while the
    // drag's button is held; without it the drag ends. A left drag holds the
    // pointer, so its moves all come from the shape it began on; a drag with
    // another button takes the shape under the pointer along, and that shape
    // is the one in motion from then on.
    void Follow(Shape* sender, Qt::MouseButtons buttons, QPoint pointer);
    void End();

    // The board window saw a move with `buttons` held. A left drag holds the
    // pointer, so unless it follows the window it has lost its hold; any
    // drag ends once its button is up.
    void BoardMoved(Qt::MouseButtons buttons);
    // The board window saw a release of `button`.
    void BoardReleased(Qt::MouseButton button);
    // A mouse event of `window` without the drag's button held ends it,
    // whichever widget it goes to. Qt stops delivering the mouse to a widget once it is hidden, so
    // a dragged shape hidden by a digit key is followed from `window`'s own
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
