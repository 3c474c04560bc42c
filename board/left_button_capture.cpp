// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/left_button_capture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

// Qt's record of the widget the last initial press landed on, which it
// sends every move and release to until a release leaves no button down.
extern Q_WIDGETS_EXPORT QWidget* qt_button_down;

namespace
{

bool IsButtonEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

// Whether Qt's own delivery must decide: a modal box or a popup blocks the
// board, and Qt knows which widgets it leaves the mouse to.
bool BlockedElsewhere(const QWidget* top)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return (modal && modal != top) || QApplication::activePopupWidget();
}

} // namespace

LeftButtonCapture::LeftButtonCapture(QWindow* window, QWidget* top)
    : QObject(window), window_(window), top_(top)
{
    window->installEventFilter(this);
}

bool LeftButtonCapture::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != window_ || !(IsButtonEvent(type) || type == QEvent::MouseMove) ||
        BlockedElsewhere(top_))
        return false;
    auto& mouse = *static_cast<QMouseEvent*>(event);
    const Qt::MouseButtons others = mouse.buttons() & ~Qt::LeftButton;
    if (type == QEvent::MouseMove) {
        // A hover move, or one with the left button held: Qt's to deliver.
        if (!others || (mouse.buttons() & Qt::LeftButton))
            return false;
        return HandToWidgetUnderPointer(mouse);
    }
    if (mouse.button() == Qt::LeftButton)
        return others && HandOnLeftAlone(mouse);
    // Qt reports the second press of a double click twice, as a press and
    // then as a double click, and widgets get the double click alone.
    if (mouse.flags() & Qt::MouseEventCreatedDoubleClick)
        return true;
    // Qt lets go of a left press whose release never came (the pointer was
    // taken away meanwhile) at the next press, which here it never sees.
    if (type == QEvent::MouseButtonPress && !(mouse.buttons() & Qt::LeftButton))
        qt_button_down = nullptr;
    return HandToWidgetUnderPointer(mouse);
}

// Qt holds the pointer only from a press made with no other button down,
// and lets go only at a release that leaves none down.
bool LeftButtonCapture::HandOnLeftAlone(QMouseEvent& event)
{
    // The press of a double click is passed on as a plain press: only a
    // press sets Qt's hold. The double click that follows it would be a
    // second press.
    if (event.type() == QEvent::MouseButtonDblClick)
        return true;
    const Qt::MouseButtons alone =
        event.type() == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent leftAlone(event.type(), event.position(), event.scenePosition(),
                          event.globalPosition(), Qt::LeftButton, alone, event.modifiers(),
                          event.pointingDevice());
    leftAlone.setTimestamp(event.timestamp());
    QCoreApplication::sendEvent(window_, &leftAlone);
    event.setAccepted(leftAlone.isAccepted());
    return true;
}

bool LeftButtonCapture::HandToWidgetUnderPointer(QMouseEvent& event)
{
    // Off the window the pointer is over something else altogether; the
    // window still hears of a release there, so that no drag outlives its
    // button.
    const QPointF at = event.position();
    const bool onWindow = top_->rect().contains(at.toPoint());
    if (!onWindow && event.type() != QEvent::MouseButtonRelease)
        return true;
    QWidget* target = onWindow ? top_->childAt(at.toPoint()) : nullptr;
    if (!target)
        target = top_;
    QMouseEvent onTarget(event.type(), target->mapFrom(top_, at), event.scenePosition(),
                         event.globalPosition(), event.button(), event.buttons(), event.modifiers(),
                         event.pointingDevice());
    onTarget.setTimestamp(event.timestamp());
    // Through the application, so that an exception is caught there and an
    // event a widget leaves goes on to its parent.
    QCoreApplication::sendEvent(target, &onTarget);
    event.setAccepted(onTarget.isAccepted());
    return true;
}
