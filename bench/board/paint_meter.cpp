// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "paint_meter.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>
#include <ctime>

// Measures how much of one window gets painted, and the CPU time spent. An event filter on the
// application adds the region of each paint event in that window to a union and to a running sum,
// so painting the same pixels twice raises only the sum. Call reset() before each stretch to be
// measured.
double Area(const QRegion& region)
{
    double area = 0;
    for (const QRect& r : region)
        area += double(r.width()) * r.height();
    return area;
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

PaintMeter::PaintMeter(QWidget* window) : window_(window)
{
    qApp->installEventFilter(this);
}

PaintMeter::~PaintMeter()
{
    qApp->removeEventFilter(this);
}

void PaintMeter::reset()
{
    painted_ = QRegion();
    summed_ = 0;
}

bool PaintMeter::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::Paint || !object->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(object);
    if (widget->window() != window_)
        return false;
    // Paint regions come in the widget's own coordinates; the shift makes those of different
    // widgets comparable.
    const QRegion region =
        static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(window_, QPoint(0, 0)));
    painted_ += region;
    summed_ += Area(region);
    return false;
}
