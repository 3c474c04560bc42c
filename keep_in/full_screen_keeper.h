// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class ScreenChanges;
class QWidget;

// Gives the window the whole of its screen, now, as a window manager does
// for a full-screen window; with none, nobody else would.
void CoverScreen(QWidget& window);

// Keeps a window over the whole of its screen through every change of the
// screen's size and of the monitors, and puts it back over its screen, full
// screen, whenever it is moved, resized, leaves full screen or loses
// activation.
class FullScreenKeeper : public QObject
{
    Q_OBJECT
public:
    explicit FullScreenKeeper(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    ScreenChanges* changes_;
};
