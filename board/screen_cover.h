// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class ScreenChanges;
class QWidget;

// Keeps a window over the whole of its screen through every change of the
// screen's size and of the monitors. A window manager does this for a
// full-screen window; with none, nobody else would.
class ScreenCover : public QObject
{
    Q_OBJECT
public:
    explicit ScreenCover(QWidget* window);

    // Gives the window the screen its size, now.
    void Cover();

    // Also puts the window back over its screen, full screen, whenever it
    // is moved, resized, leaves full screen or loses activation.
    void FollowWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    ScreenChanges* changes_;
};
