// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QRegion>

class QWidget;

double Area(const QRegion& region);
// CPU time of the whole process, every thread's.
double ProcessCpuSeconds();

// Collects the paint events of one window's widgets, in window coordinates.
class PaintMeter : public QObject
{
public:
    explicit PaintMeter(QWidget* window);
    ~PaintMeter() override;

    void reset();
    const QRegion& painted() const { return painted_; }
    double summed() const { return summed_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QWidget* window_;
    QRegion painted_;
    double summed_ = 0;
};
