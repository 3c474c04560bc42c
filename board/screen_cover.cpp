// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/screen_cover.h"

#include "board/screen_changes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Keeps a window the size of its screen. Screen changes and, after FollowWindow, the window's own
// events both go through ScreenChanges, whose settled signal runs Cover. A direct call of Cover
// skips that path and acts at once.
ScreenCover::ScreenCover(QWidget* window)
    : QObject(window), window_(window), changes_(new ScreenChanges(this))
{
    connect(changes_, &ScreenChanges::settled, this, &ScreenCover::Cover);
}

void ScreenCover::FollowWindow()
{
    window_->installEventFilter(this);
}

bool ScreenCover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::ActivationChange:
            // Cover's own changes can bring such events back here; once state and geometry fit, it
            // changes nothing more.
            if (window_->isVisible())
                changes_->Soon();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ScreenCover::Cover()
{
    QScreen* screen = window_->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const Qt::WindowStates state = window_->windowState();
    // A minimized window is left minimized, and the other state flags are kept beside the
    // full-screen one.
    if (window_->isVisible() && !(state & (Qt::WindowMinimized | Qt::WindowFullScreen)))
        window_->setWindowState(state | Qt::WindowFullScreen);
    if (screen && window_->geometry() != screen->geometry())
        window_->setGeometry(screen->geometry());
}
