// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/shape_drag.h"

#include "board/shape.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

namespace
{

bool IsMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
}

} // namespace

void ShapeDrag::Begin(Shape* shape, Qt::MouseButton button, QPoint grip)
{
    dragging_ = true;
    itemInMotion_ = shape;
    button_ = button;
    grip_ = grip;
    followsWindow_ = false;
}

void ShapeDrag::Follow(Shape* sender, Qt::MouseButtons buttons, QPoint pointer)
{
    if (!dragging_)
        return;
    // A drag lasts only while the button that started it is held.
    if (!(buttons & button_)) {
        End();
        return;
    }
    if (!sender)
        return;
    sender->move(sender->pos() + pointer - grip_);
    itemInMotion_ = sender;
}

void ShapeDrag::End()
{
    dragging_ = false;
    itemInMotion_ = nullptr;
    button_ = Qt::NoButton;
    followsWindow_ = false;
}

void ShapeDrag::BoardMoved(Qt::MouseButtons buttons)
{
    const bool holdLost = button_ == Qt::LeftButton && !followsWindow_;
    if (dragging_ && (holdLost || !(buttons & button_)))
        End();
}

void ShapeDrag::BoardReleased(Qt::MouseButton button)
{
    if (dragging_ && button == button_)
        End();
}

void ShapeDrag::Watch(QObject* watched, QEvent* event, QWindow* window)
{
    if (!dragging_ || !itemInMotion_)
        return;
    // The drag's button up ends it, whichever widget the event goes to. The
    // buttons as the system reports them: an event handed on may leave some out.
    if (watched == window && IsMouseEvent(event->type()) &&
        !(QGuiApplication::mouseButtons() & button_)) {
        End();
        return;
    }
    // Only the left button holds the pointer for a hidden shape.
    if (watched == itemInMotion_ && event->type() == QEvent::Hide && button_ == Qt::LeftButton)
        followsWindow_ = true;
    if (!followsWindow_ || watched != window)
        return;
    if (event->type() == QEvent::MouseButtonRelease) {
        End();
    } else if (event->type() == QEvent::MouseMove) {
        const auto& move = *static_cast<QMouseEvent*>(event);
        Follow(itemInMotion_, move.buttons(),
               itemInMotion_->mapFrom(itemInMotion_->parentWidget(), move.position().toPoint()));
    }
}

Shape* ShapeDrag::shape() const
{
    return itemInMotion_;
}
