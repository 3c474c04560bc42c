// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keep_in/full_screen_keeper.h"

#include "keep_in/screen_changes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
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

} // namespace

FullScreenKeeper::FullScreenKeeper(QWidget* window)
    : QObject(window), window_(window), changes_(new ScreenChanges(this))
{
    connect(changes_, &ScreenChanges::settled, this, [this] { CoverScreen(*window_); });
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

void CoverScreen(QWidget& window)
{
    QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const Qt::WindowStates state = window.windowState();
    if (window.isVisible() && !(state & (Qt::WindowMinimized | Qt::WindowFullScreen)))
        window.setWindowState(state | Qt::WindowFullScreen);
    if (!screen)
        return;
    const QPlatformScreen* device = screen->handle();
    const QWindow* shown = window.windowHandle();
    const QPlatformWindow* native = shown ? shown->handle() : nullptr;
    const qreal ratio = screen->devicePixelRatio();
    if (device && native && Covers(native->geometry(), device->geometry(), ratio))
        return;
    QRect covering = screen->geometry();
    if (device) {
        covering.setSize(QSize(Reaching(device->geometry().width(), ratio),
                               Reaching(device->geometry().height(), ratio)));
    }
    if (window.geometry() != covering)
        window.setGeometry(covering);
}
