// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keep_in/screen_changes.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

// Funnels the application's screen signals and each screen's geometry changes into Soon(), which
// turns a burst of them into one settled() through a zero timer.
ScreenChanges::ScreenChanges(QObject* parent) : QObject(parent)
{
    for (QScreen* screen : QGuiApplication::screens())
        Watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Watch(screen);
        Soon();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenChanges::Soon);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenChanges::Soon);
}

void ScreenChanges::Watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenChanges::Soon);
}

void ScreenChanges::Soon()
{
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the signal, so that a Soon() called from a slot queues another round
        // instead of being dropped.
        pending_ = false;
        emit settled();
    });
}
