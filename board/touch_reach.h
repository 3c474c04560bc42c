// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QSizeF>

// The window edges a fingertip can open a panel from. A fingertip is far
// wider than a closed edge strip, and the point the screen reports for it
// wanders by a few pixels: a touch reaches an edge within a margin of it, or
// within its contact area where the screen reports one.
enum class BoardEdge { None, Left, Right, Top };

// The edge reached by a touch at `at` with contact `diameters` (empty where
// unknown) in a window of `size`; the nearest where it reaches two, a side
// before the top on a tie, as the side panels lie above the top strip.
BoardEdge EdgeWithinReach(QPointF at, QSizeF diameters, QSizeF size);

// How far from an edge, in logical pixels, a touch still reaches it: a few
// millimetres on a screen of the usual density.
inline constexpr qreal TouchEdgeMargin = 24;
