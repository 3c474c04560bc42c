// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/screen_cover.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

ScreenCover::ScreenCover(QWidget* window) : QObject(window), window_(window)
{
    for (QScreen* screen : QGuiApplication::screens())
        Watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Watch(screen);
        CoverSoon();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenCover::CoverSoon);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenCover::CoverSoon);
}

void ScreenCover::Watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenCover::CoverSoon);
}

void ScreenCover::CoverSoon()
{
    // Qt moves the windows of a screen that goes away only after telling of
    // it; one look once the changes have settled sees where the window is.
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        Cover();
    });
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
            if (window_->isVisible())
                CoverSoon();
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
    if (window_->isVisible() && !(state & (Qt::WindowMinimized | Qt::WindowFullScreen)))
        window_->setWindowState(state | Qt::WindowFullScreen);
    if (screen && window_->geometry() != screen->geometry())
        window_->setGeometry(screen->geometry());
}
