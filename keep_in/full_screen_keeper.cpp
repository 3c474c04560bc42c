// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keep_in/full_screen_keeper.h"

#include "keep_in/screen_changes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

namespace
{

// Qt rounds a window's logical size times the scale factor to whole device
// pixels, and a screen's device size over the factor down to whole logical
// ones: a window as large as its screen in logical pixels can end a device
// pixel short of it (731 logical at 1.75 is 1279 of 1280). The smallest
// logical length that reaches `device`.
int Reaching(int device, qreal ratio)
{
    return int(std::ceil((device - 0.5) / ratio - 1e-9));
}

// Whether a window at `window`, in device pixels, lies over the whole of
// `screen` and past it by less than one logical pixel.
bool Covers(const QRect& window, const QRect& screen, qreal ratio)
{
    const int spare = int(std::ceil(ratio));
    return window.topLeft() == screen.topLeft() && window.width() >= screen.width() &&
           window.height() >= screen.height() && window.width() <= screen.width() + spare &&
           window.height() <= screen.height() + spare;
}

QList<QRect> DeviceGeometries()
{
    QList<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (const QPlatformScreen* device = screen->handle())
            monitors.append(device->geometry());
    }
    return monitors;
}

// Over the whole of `screen`, full screen or, where the window manager would
// put a full-screen window elsewhere, a plain window in its place.
void Cover(QWidget& window, const QScreen& screen, bool fullScreen)
{
    const Qt::WindowStates state = window.windowState();
    if (window.isVisible() && !(state & Qt::WindowMinimized) &&
        bool(state & Qt::WindowFullScreen) != fullScreen)
        window.setWindowState(state ^ Qt::WindowFullScreen);
    const QPlatformScreen* device = screen.handle();
    const QWindow* shown = window.windowHandle();
    const QPlatformWindow* native = shown ? shown->handle() : nullptr;
    const qreal ratio = screen.devicePixelRatio();
    if (device && native && Covers(native->geometry(), device->geometry(), ratio))
        return;
    QRect covering = screen.geometry();
    if (device) {
        covering.setSize(QSize(Reaching(device->geometry().width(), ratio),
                               Reaching(device->geometry().height(), ratio)));
    }
    if (window.geometry() != covering)
        window.setGeometry(covering);
}

} // namespace

FullScreenKeeper::FullScreenKeeper(QWidget* window)
    : QObject(window), window_(window), changes_(new ScreenChanges(this)), own_(window->screen())
{
    connect(changes_, &ScreenChanges::settled, this, &FullScreenKeeper::Keep);
    window_->installEventFilter(this);
}

bool FullScreenKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::ActivationChange:
            if (window_->isVisible())
                changes_->Soon();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

QScreen* FullScreenKeeper::Own()
{
    QScreen* now = window_->screen();
    if (!own_ || (now && !now->geometry().contains(own_->geometry())))
        own_ = now;
    return own_;
}

void FullScreenKeeper::Keep()
{
    QScreen* own = Own();
    QWindow* shown = window_->windowHandle();
    const QPlatformWindow* native = shown ? shown->handle() : nullptr;
    if (!own || !native || !own->handle()) {
        CoverScreen(*window_);
        return;
    }
    const QList<QRect> monitors = DeviceGeometries();
    const QRect ownPlace = own->handle()->geometry();
    const bool mirrored = std::any_of(monitors.begin(), monitors.end(), [&](const QRect& monitor) {
        return OverLargerMirror(monitor, ownPlace, monitors);
    });
    if (!mirrored)
        placed_ = false;
    else if (!placed_ && window_->isFullScreen() &&
             OverLargerMirror(native->geometry(), ownPlace, monitors))
        placed_ = true;
    // Qt gives a window stretched over a larger mirror that mirror's screen,
    // and the board lays itself out and places its covers for its screen.
    if (shown->screen() != own)
        shown->setScreen(own);
    Cover(*window_, *own, !placed_);
}

bool OverLargerMirror(const QRect& window, const QRect& own, const QList<QRect>& monitors)
{
    return window != own && monitors.contains(window) && window.contains(own);
}

void CoverScreen(QWidget& window)
{
    QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        Cover(window, *screen, true);
    else if (window.isVisible() && !(window.windowState() & Qt::WindowMinimized))
        window.setWindowState(window.windowState() | Qt::WindowFullScreen);
}
