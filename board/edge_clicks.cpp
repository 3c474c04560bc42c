// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/edge_clicks.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

namespace
{

bool IsButtonEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

bool Clickable(const QWidget* child)
{
    return child->isVisibleTo(child->parentWidget()) && child->width() > 0 && child->height() > 0;
}

// The point of `child`'s own area nearest to `at`, in its coordinates.
QPointF Nearest(const QWidget* child, QPointF at)
{
    const QPointF local = at - QPointF(child->pos());
    return QPointF(std::clamp(local.x(), 0.0, child->width() - 1.0),
                   std::clamp(local.y(), 0.0, child->height() - 1.0));
}

} // namespace

EdgeClicks::EdgeClicks(QWidget* panel, Stack stack) : QObject(panel), panel_(panel), stack_(stack)
{
    panel->installEventFilter(this);
}

QWidget* EdgeClicks::Beside(QPointF at) const
{
    QWidget* found = nullptr;
    for (QObject* object : panel_->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || !Clickable(child))
            continue;
        const QRect place = child->geometry();
        if (stack_ == Stack::Row) {
            // Above the control, straight up to the screen's top edge.
            if (at.x() >= place.left() && at.x() < place.right() + 1 && at.y() < place.top())
                return child;
            continue;
        }
        // The first control reaches up to the panel's top, the last down to
        // its bottom; each spans the panel's width, edge lines included.
        if (at.y() < place.bottom() + 1 && (!found || place.top() < found->y()))
            found = child;
    }
    if (stack_ == Stack::Column && !found) {
        for (QObject* object : panel_->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && Clickable(child) && (!found || child->y() > found->y()))
                found = child;
        }
    }
    return found;
}

bool EdgeClicks::eventFilter(QObject* watched, QEvent* event)
{
    // What a control leaves unaccepted comes back up to the panel as its own.
    if (watched != panel_ || forwarding_ || !IsButtonEvent(event->type()))
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The first button down decides, as it does for Qt's own grab.
    if (event->type() != QEvent::MouseButtonRelease && mouse->buttons() == mouse->button())
        pressedOn_ = Beside(mouse->position());
    QWidget* holder = pressedOn_;
    if (event->type() == QEvent::MouseButtonRelease && !mouse->buttons())
        pressedOn_.clear();
    if (!holder)
        return false;
    Forward(*mouse, holder);
    return true;
}

void EdgeClicks::Forward(QMouseEvent& event, QWidget* to)
{
    // Away from the control, the pointer keeps its real place: no click there.
    const QPointF at = event.position();
    const QPointF local = Beside(at) == to ? Nearest(to, at) : at - QPointF(to->pos());
    // The global position stays the pointer's own: a double click is told by
    // how far apart two presses really were.
    QMouseEvent onControl(event.type(), local, to->mapTo(to->window(), local),
                          event.globalPosition(), event.button(), event.buttons(),
                          event.modifiers(), event.pointingDevice());
    onControl.setTimestamp(event.timestamp());
    forwarding_ = true;
    QCoreApplication::sendEvent(to, &onControl);
    forwarding_ = false;
    event.setAccepted(onControl.isAccepted());
}
