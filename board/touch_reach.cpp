// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/touch_reach.h"

#include <algorithm>
#include <array>

BoardEdge EdgeWithinReach(QPointF at, QSizeF diameters, QSizeF size)
{
    // Half the wider diameter, but never under the margin: a 60 by 40 contact reaches 30 pixels,
    // an empty one 24.
    const qreal reach =
        std::max(TouchEdgeMargin, std::max(diameters.width(), diameters.height()) / 2);
    struct Distance {
        BoardEdge edge;
        qreal pixels; // negative past the edge
    };
    // In the order a tie is settled.
    const std::array<Distance, 3> distances = {{
        {BoardEdge::Left, at.x()},
        {BoardEdge::Right, size.width() - 1 - at.x()},
        {BoardEdge::Top, at.y()},
    }};
    // min_element keeps the first of equals, so at (10, 10) the left edge wins over the top.
    const auto nearest =
        std::min_element(distances.begin(), distances.end(),
                         [](const Distance& a, const Distance& b) { return a.pixels < b.pixels; });
    // A point past the edge has a negative distance and so still reaches it.
    return nearest->pixels <= reach ? nearest->edge : BoardEdge::None;
}
