// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "touch_drag.h"

#include "paint_meter.h"
#include "table.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <array>
#include <chrono>
#include <cmath>
#include <qpa/qwindowsysteminterface.h>
#include <vector>

namespace
{

constexpr int FingerCount = 10;
constexpr int WarmSteps = 100;

using TouchPoints = QList<QWindowSystemInterface::TouchPoint>;

// Synchronous delivery has the window handle the event before this returns, so successive calls
// are not left queued together. The static device is made once and shared by every event.
void Send(QWindow* window, const TouchPoints& points)
{
    static QPointingDevice* const screen = QTest::createTouchDevice();
    QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, screen, points);
}

} // namespace

// Presses all fingers, drags them through WarmSteps unmeasured steps and then `steps` measured
// ones, and releases them. `steps` must be above 0, since the averages divide by it.
TouchDragFigures TouchDrag(QWidget& window, const std::function<QRect(int)>& shapeRect, int steps)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window never showed");
    QTest::qWait(200);
    QWindow* handle = window.windowHandle();

    std::array<QPointF, FingerCount> landed; // global
    TouchPoints points(FingerCount);
    for (int i = 0; i < FingerCount; ++i) {
        // The touch entry takes screen positions, while shapeRect gives window ones.
        landed[i] = handle->mapToGlobal(QPointF(shapeRect(i).center()));
        points[i].id = i;
        points[i].state = QEventPoint::State::Pressed;
        points[i].area = QRectF(landed[i] - QPointF(4, 4), QSizeF(8, 8));
    }
    Send(handle, points);
    QCoreApplication::processEvents();

    // Each finger on a circle of its own through where it landed, about a
    // pixel a step, a quarter turn apart from the next.
    const auto along = [&](int i, int k) {
        // At k = 0 the offset is zero, so the drag starts without a jump. Finger 0 has radius 60:
        // at k = 90 it is at (+60, +60) from its landing point, and at k = 360 it is back there.
        const double a = 2 * M_PI * k / 360.0 + i * M_PI / 2;
        const double r = 60 + 4 * i;
        return landed[i] + QPointF(r * (std::cos(i * M_PI / 2) - std::cos(a)),
                                   r * (std::sin(a) - std::sin(i * M_PI / 2)));
    };
    PaintMeter meter(&window);
    double cpu = 0;
    std::vector<double> frames;
    TouchDragFigures f;
    for (int k = 1; k <= WarmSteps + steps; ++k) {
        std::array<QRect, FingerCount> before;
        for (int i = 0; i < FingerCount; ++i)
            before[i] = shapeRect(i);
        // Cleared at each step, so that painted() speaks for this step's frame alone.
        meter.reset();
        const double cpu0 = ProcessCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        for (int i = 0; i < FingerCount; ++i) {
            points[i].state = QEventPoint::State::Updated;
            points[i].area.moveCenter(along(i, k));
            Send(handle, points);
            // Marks this finger as still before the next finger's event goes out with the same
            // list.
            points[i].state = QEventPoint::State::Stationary;
        }
        // Runs the repaints the moves have posted, inside both the wall and the CPU interval.
        QCoreApplication::processEvents();
        const auto wall1 = std::chrono::steady_clock::now();
        const double cpu1 = ProcessCpuSeconds();
        if (k <= WarmSteps)
            continue;
        cpu += cpu1 - cpu0;
        frames.push_back(std::chrono::duration<double, std::milli>(wall1 - wall0).count());
        for (int i = 0; i < FingerCount; ++i) {
            const QRect after = shapeRect(i);
            // A shape that stayed put has nothing new to show, so it is not checked for painting.
            if (after == before[i])
                continue;
            f.moved += 1;
            // One uncovered pixel of the new place is enough to count the move as unpainted.
            if (!(QRegion(after) - meter.painted()).isEmpty())
                f.unpainted += 1;
        }
    }
    for (auto& point : points)
        point.state = QEventPoint::State::Released;
    Send(handle, points);
    QCoreApplication::processEvents();
    // For example, 0.5 s of CPU over 500 steps is 5000 finger moves, so 100 µs each.
    f.cpuUsPerFingerMove = cpu / (double(steps) * FingerCount) * 1e6;
    f.frameMsP99 = Percentile(frames, 0.99);
    // Turns the count into a share; unpainted stays a count.
    f.moved /= double(steps) * FingerCount;
    return f;
}
