// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <functional>

class QWidget;

struct TouchDragFigures {
    double cpuUsPerFingerMove = 0;
    double frameMsP99 = 0; // ten finger moves → the frame showing them, 99th percentile
    double unpainted = 0;  // finger moves whose shape's place after them was not in that frame
    double moved = 0;      // share of finger moves that moved their shape
};

// Ten fingers dragging ten shapes of `window` at once (`shapeRect(i)`, in
// window coordinates, is finger i's), each along a circle of its own, through
// the platform plug-ins' touch entry as an X server's touch screen reports
// them: an event for each finger's move, every finger in each, the others
// stationary; then the frame those ten moves make, before the next ten.
TouchDragFigures TouchDrag(QWidget& window, const std::function<QRect(int)>& shapeRect, int steps);
