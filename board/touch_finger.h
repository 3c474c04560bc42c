// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QPointer>

class Panel;
class Shape;

// One finger on the board, from the moment it lands until it lifts. What it
// does is settled where it lands: a play shape it drags and recolours, an
// edge panel it opens and chooses from, or the bare board, which closes the
// panels.
struct Finger {
    enum class Role { Shape, Edge, Board };

    int id = 0; // the touch point's
    Role role = Role::Board;
    QPointF landedAt; // in the board's coordinates

    QPointer<Shape> shape;
    bool drags = false; // the shape follows it: no other pointer held the shape first
    QPointF grip;       // the point of the shape kept under the finger
    QPointer<Panel> edge;

    // Gone beyond a tap's few pixels: no tap and no long press any more.
    bool travelled = false;
    // The shape has taken its next colour for this touch, by a tap or a long press.
    bool answered = false;
    int holdTimer = 0; // QObject timer id, 0 when none runs
};
