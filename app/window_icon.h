// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QWidget>

// Gives the application its window icon once `window` is on the screen with
// its first frame: decoding and handing over the icon images costs about as
// much as the rest of the board's start-up, and nobody sees the icon before
// the board anyway. The images are decoded on the main thread, when the
// window system asks for them.
class WindowIconAfterFirstFrame : public QObject
{
    Q_OBJECT
public:
    explicit WindowIconAfterFirstFrame(QWidget* window);
};
