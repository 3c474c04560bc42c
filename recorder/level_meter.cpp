// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/level_meter.h"

#include <QPainter>
#include <algorithm>

namespace
{

// Draws the level as a bar, with a mark at the highest level since the last reset. Setting a level
// stores it, raises the mark if needed and asks for a repaint; painting maps both values to the
// width through one scale.
constexpr double Floor = -60.0;
constexpr double Loud = -6.0;

double Fraction(double dbfs)
{
    // -30 gives (-30 + 60) / 60 = 0.5; anything below -60 gives 0.
    return std::clamp((dbfs - Floor) / -Floor, 0.0, 1.0);
}

} // namespace

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LevelMeter::setLevel(double dbfs)
{
    level_ = dbfs;
    loudest_ = std::max(loudest_, dbfs);
    update();
}

void LevelMeter::Reset()
{
    // Below Floor, so the bar is empty and the first louder level moves the mark.
    level_ = loudest_ = -120.0;
    update();
}

void LevelMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    QRect bar = rect();
    bar.setWidth(int(bar.width() * Fraction(level_)));
    painter.fillRect(bar, level_ >= Loud ? QColor(200, 40, 40) : QColor(60, 170, 80));
    const int mark = int((width() - 1) * Fraction(loudest_));
    painter.fillRect(QRect(mark - 1, 0, 2, height()), palette().text());
    painter.setPen(palette().mid().color());
    // Drawn last, so the frame covers a mark that stands at the left edge.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
