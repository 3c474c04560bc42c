// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class ScreenChanges;
class QScreen;
class QWidget;

// Gives the window the whole of its screen, now, as a window manager does
// for a full-screen window; with none, nobody else would.
void CoverScreen(QWidget& window);

// Whether a full-screen window at `window` lies over one of `monitors` that
// holds the whole of the `own` monitor and more, as a window manager that
// gives a full-screen window the largest monitor under it puts one whose
// monitor a larger one mirrors.
bool OverLargerMirror(const QRect& window, const QRect& own, const QList<QRect>& monitors);

// Keeps a window over the whole of its screen through every change of the
// screen's size and of the monitors, and puts it back over its screen, full
// screen, whenever it is moved, resized, leaves full screen or loses
// activation. Where the window manager stretches the full-screen window over
// a larger mirror of its monitor, the window stays out of full screen and
// places itself over its own monitor; the larger one's rim is a cover's.
class FullScreenKeeper : public QObject
{
    Q_OBJECT
public:
    explicit FullScreenKeeper(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Keep();
    QScreen* Own();

    QWidget* window_;
    ScreenChanges* changes_;
    // Where the window started, or the monitor Qt moved it to since, unless
    // that monitor merely mirrors this one.
    QPointer<QScreen> own_;
    bool placed_ = false;
};
