// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/edge_pointer.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>
#include <qpa/qplatformwindow.h>

namespace
{

bool IsMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
}

} // namespace

EdgePointer::EdgePointer(QWindow* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

bool EdgePointer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || !IsMouseEvent(event->type()))
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = mouse->position();
    const QSize size = window_->size();
    // Only a pointer on the window itself; one outside it (a drag beyond the
    // edge, or another monitor) keeps its position. Its extent in device
    // pixels decides: sized by a window manager to a screen whose device
    // size is no whole number of logical pixels, the window reaches past
    // its logical size (1366 pixels at 2.5 are 546.4 logical, of which Qt
    // counts 546).
    QSizeF extent(size);
    if (const QPlatformWindow* native = window_->handle()) {
        extent = QSizeF(native->geometry().size()) / window_->devicePixelRatio();
        extent = extent.expandedTo(QSizeF(size));
    }
    const bool onWindow =
        at.x() >= 0 && at.y() >= 0 && at.x() < extent.width() && at.y() < extent.height();
    if (!onWindow || QRect(QPoint(), size).contains(at.toPoint()))
        return false;
    const QPointF pulled(std::min(at.x(), size.width() - 1.0),
                         std::min(at.y(), size.height() - 1.0));
    // The global position moves with it: Qt maps from it to the widget that
    // holds the press.
    const QPointF global = mouse->globalPosition() + (pulled - at);
    QMouseEvent onEdge(mouse->type(), pulled, pulled, global, mouse->button(), mouse->buttons(),
                       mouse->modifiers(), mouse->pointingDevice());
    onEdge.setTimestamp(mouse->timestamp());
    QCoreApplication::sendEvent(window_, &onEdge);
    mouse->setAccepted(onEdge.isAccepted());
    return true;
}
