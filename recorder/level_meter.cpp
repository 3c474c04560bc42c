// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/level_meter.h"

#include <QPainter>
#include <algorithm>

namespace
{

constexpr double Floor = -60.0;
constexpr double Loud = -6.0;

} // namespace

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LevelMeter::setLevel(double dbfs)
{
    level_ = dbfs;
    update();
}

void LevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const double fraction = std::clamp((level_ - Floor) / -Floor, 0.0, 1.0);
    QRect bar = rect();
    bar.setWidth(int(bar.width() * fraction));
    painter.fillRect(bar, level_ >= Loud ? QColor(200, 40, 40) : QColor(60, 170, 80));
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
