// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/shape_drag.h"

#include "board/shape.h"

#include <QMouseEvent>
#include <QWindow>

void ShapeDrag::Begin(Shape* shape, Qt::MouseButton button, QPoint grip)
{
    dragging_ = true;
    itemInMotion_ = shape;
    button_ = button;
    grip_ = grip;
    followsWindow_ = false;
}

void ShapeDrag::Follow(Qt::MouseButtons buttons, QPoint pointer)
{
    if (!dragging_)
        return;
    // A drag lasts only while the button that started it is held.
    if (!(buttons & button_)) {
        End();
        return;
    }
    if (itemInMotion_)
        itemInMotion_->move(itemInMotion_->pos() + pointer - grip_);
}

void ShapeDrag::End()
{
    dragging_ = false;
    itemInMotion_ = nullptr;
    button_ = Qt::NoButton;
    followsWindow_ = false;
}

void ShapeDrag::BoardMoved()
{
    if (dragging_ && !followsWindow_)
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
    if (watched == itemInMotion_ && event->type() == QEvent::Hide)
        followsWindow_ = true;
    if (!followsWindow_ || watched != window)
        return;
    if (event->type() == QEvent::MouseButtonRelease) {
        End();
    } else if (event->type() == QEvent::MouseMove) {
        const auto& move = *static_cast<QMouseEvent*>(event);
        Follow(move.buttons(),
               itemInMotion_->mapFrom(itemInMotion_->parentWidget(), move.position().toPoint()));
    }
}

Shape* ShapeDrag::shape() const
{
    return itemInMotion_;
}
