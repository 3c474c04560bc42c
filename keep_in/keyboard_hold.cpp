// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep_in/keyboard_hold.h"

#include "platform/keyboard_log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace
{
constexpr int RetryMs = 200;
}

KeyboardHold::KeyboardHold(QWidget* window) : QObject(window), window_(window)
{
    // Without this ability no filter is installed and no timer set: grip_ stays null and the
    // shortcut keys are left alone.
    if (!KeyboardCanBeHeld())
        return;
    shortcuts_ = TurnOffShortcutKeys();
    retry_.setInterval(RetryMs);
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &KeyboardHold::Follow);
    // Before the loop ends, while the window still exists.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &KeyboardHold::LetGo);
    window->installEventFilter(this);
    // A window already active at this point sends no event to start from.
    Follow();
}

KeyboardHold::~KeyboardHold()
{
    LetGo();
}

bool KeyboardHold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::ActivationChange:
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::Hide:
            Follow();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Works from the window's present state, not from the event, so events and retries can repeat or
// come in any order.
void KeyboardHold::Follow()
{
    const bool wanted = window_->isVisible() && window_->isActiveWindow() &&
                        !(window_->windowState() & Qt::WindowMinimized);
    if (!wanted) {
        LetGo();
        return;
    }
    // Also ends a retry that was still pending when an event got the grip.
    if (grip_)
        return;
    grip_ = GripKeyboard(window_);
    if (grip_)
        qCDebug(keyboardLog, "keyboard held");
    else
        retry_.start();
}

void KeyboardHold::LetGo()
{
    // Before the grip_ test, since a retry waits just when there is no grip.
    retry_.stop();
    if (!grip_)
        return;
    grip_.reset();
    qCDebug(keyboardLog, "keyboard let go");
}
