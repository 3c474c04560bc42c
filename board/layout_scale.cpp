// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/layout_scale.h"

#include <QtGlobal>
#include <algorithm>

// Works out the factor that fits the design to a screen, and converts lengths and places with it
// in both directions. PlaceCarrier stores each rounded place beside its exact design place, so
// that rounding errors do not build up over repeated layout changes.
LayoutScale LayoutScale::Fitting(QSize screen)
{
    if (screen.isEmpty())
        return LayoutScale();
    const double across = double(screen.width()) / LayoutExtent.width();
    const double down = double(screen.height()) / LayoutExtent.height();
    // The tighter direction decides: 800 by 600 gives 0.893 across and 0.826 down, so 0.826.
    return LayoutScale(std::clamp(std::min(across, down), Smallest, 1.0));
}

int LayoutScale::operator()(int designPixels) const
{
    if (isUnscaled())
        return designPixels;
    const int scaled = qRound(designPixels * factor_);
    return designPixels > 0 ? std::max(1, scaled) : scaled;
}

QRect LayoutScale::operator()(const QRect& design) const
{
    return QRect((*this)(design.x()), (*this)(design.y()), (*this)(design.width()),
                 (*this)(design.height()));
}

QPoint LayoutScale::place(QPointF design) const
{
    return QPoint(qRound(design.x() * factor_), qRound(design.y() * factor_));
}

QPointF LayoutScale::designPlace(QPoint placed) const
{
    return QPointF(placed) / factor_;
}

QPoint PlaceCarrier::Put(std::size_t index, QPointF design, const LayoutScale& in)
{
    if (carried_.size() <= index)
        carried_.resize(index + 1);
    carried_[index] = {in.place(design), design};
    return carried_[index].first;
}

QPoint PlaceCarrier::Carry(std::size_t index, QPoint now, const LayoutScale& from,
                           const LayoutScale& to)
{
    // A thing that is new or has moved since the last Put has no valid design place stored, so one
    // is derived from where it lies now.
    if (carried_.size() <= index || carried_[index].first != now)
        return Put(index, from.designPlace(now), to);
    return Put(index, carried_[index].second, to);
}
