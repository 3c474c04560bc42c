// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board_driver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

// Turns each InputEvent into Qt input for the board's window. deliver() chooses the route by kind:
// mouse events enter through qt_handleMouseEvent, wheel events are sent straight to the QWindow,
// and keys go to deliverKey(). Focus changes are made by showing or hiding a second window and
// waiting in activate(). The board needs a native window before events are delivered, since its
// windowHandle() is used unchecked.
BoardDriver::BoardDriver(QWidget& board) : board_(board), other_(std::make_unique<QWidget>())
{
    other_->setWindowTitle(QStringLiteral("other"));
    other_->setGeometry(40, 40, 120, 80);
}

void BoardDriver::deliver(const InputEvent& e)
{
    // Pauses of every kind of event add up here. A press, a release 50 ms later and a press 40 ms
    // after that get stamps 90 ms apart, by which Qt judges a double click.
    timestamp_ += e.millis;
    QWindow* window = board_.windowHandle();
    const auto mouse = [&](QEvent::Type type, Qt::MouseButton button) {
        qt_handleMouseEvent(window, e.pos, window->mapToGlobal(e.pos), e.held, button, type,
                            Qt::NoModifier, timestamp_);
    };
    switch (e.kind) {
    case InputEvent::Kind::KeyPress:
    case InputEvent::Kind::KeyRelease:
        deliverKey(e);
        break;
    case InputEvent::Kind::MousePress:
        mouse(QEvent::MouseButtonPress, e.button);
        break;
    case InputEvent::Kind::MouseRelease:
        mouse(QEvent::MouseButtonRelease, e.button);
        break;
    case InputEvent::Kind::MouseMove:
        mouse(QEvent::MouseMove, Qt::NoButton);
        break;
    case InputEvent::Kind::Wheel: {
        QWheelEvent wheel(e.pos, window->mapToGlobal(QPointF(e.pos)), QPoint(),
                          QPoint(0, e.wheelDelta), e.held, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(window, &wheel);
        break;
    }
    case InputEvent::Kind::LoseButtons:
        // Nothing is sent: the loss shows in the next mouse event, whose held buttons lack the
        // lost ones.
        break;
    case InputEvent::Kind::Deactivate:
        other_->show();
        activate(*other_);
        break;
    case InputEvent::Kind::Activate:
        other_->hide();
        activate(board_);
        break;
    }
}

void BoardDriver::deliverKey(const InputEvent& e)
{
    QWindow* window = board_.windowHandle();
    const QEvent::Type type =
        e.kind == InputEvent::Kind::KeyPress ? QEvent::KeyPress : QEvent::KeyRelease;
    // This Qt entry takes no scan code, so only keys without one go through it.
    if (e.scanCode == 0) {
        qt_handleKeyEvent(window, type, e.key, e.modifiers, QString(), e.autoRepeat);
        return;
    }
    QKeyEvent key(type, e.key, e.modifiers, e.scanCode, 0, 0, QString(), e.autoRepeat);
    QApplication::sendEvent(window, &key);
}

bool BoardDriver::activate(QWidget& window)
{
    window.activateWindow();
    // Activation is granted later by the window system, so events are processed until it arrives
    // or 5 s pass.
    const QDeadlineTimer deadline(5000);
    while (!window.isActiveWindow() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return window.isActiveWindow();
}

bool BoardDriver::reopen()
{
    board_.show();
    return QTest::qWaitForWindowExposed(&board_) && activate(board_);
}
