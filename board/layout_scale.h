// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <cstddef>
#include <utility>
#include <vector>

// The board's layout is drawn in fixed pixels for a screen of at least
// LayoutExtent: the shapes' starting grid reaches 896 across and 726 down,
// the top strip's buttons 877 across. A smaller screen (in logical pixels,
// after the desktop's scale factor) gets the whole layout shrunk by one
// factor, so that every starting place, sample and button stays on it.
class LayoutScale
{
public:
    static constexpr QSize LayoutExtent{896, 726};
    // Below half size the captions would no longer be legible; a screen that
    // small gets half size and loses the far edge of the layout.
    static constexpr double Smallest = 0.5;

    constexpr LayoutScale() = default;
    // The factor that fits the layout into `screen`: 1 on a screen as large
    // as the layout or larger.
    static LayoutScale Fitting(QSize screen);

    double factor() const { return factor_; }
    bool isUnscaled() const { return factor_ == 1.0; }

    // A length of the design in this layout; a length of at least one pixel
    // stays at least one pixel.
    int operator()(int designPixels) const;
    QRect operator()(const QRect& design) const;
    // Where a place of the design lies in this layout, and back.
    QPoint place(QPointF design) const;
    QPointF designPlace(QPoint placed) const;

    friend bool operator==(const LayoutScale& a, const LayoutScale& b)
    {
        return a.factor_ == b.factor_;
    }
    friend bool operator!=(const LayoutScale& a, const LayoutScale& b) { return !(a == b); }

private:
    explicit constexpr LayoutScale(double factor) : factor_(factor) {}

    double factor_ = 1.0;
};

// Carries the places of things the child moves about from one layout to the
// next. One still where the last change put it goes to the very place its
// design place has in the new layout, so that a screen that shrinks and
// grows again leaves it where it was.
class PlaceCarrier
{
public:
    // Where the `index`th thing goes in layout `in` for its place of the design.
    QPoint Put(std::size_t index, QPointF design, const LayoutScale& in);
    // Where the `index`th thing, now at `now` in layout `from`, lies in `to`.
    QPoint Carry(std::size_t index, QPoint now, const LayoutScale& from, const LayoutScale& to);

private:
    // Per thing: where the last change put it, and that place in the design.
    std::vector<std::pair<QPoint, QPointF>> carried_;
};
