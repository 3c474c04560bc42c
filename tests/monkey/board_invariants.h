// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "input_event.h"

#include <QPoint>
#include <QPointer>
#include <string>
#include <vector>

class BoardWatch;
class Shape;
class TForm1;

// What the board was like right before an event.
struct BoardBefore {
    explicit BoardBefore(const TForm1& board);

    std::vector<QPoint> places; // of the play shapes
    bool dragging = false;
    Qt::MouseButton dragButton = Qt::NoButton;
    QPointer<Shape> dragShape;
    bool visible = false;
    QPoint pointer; // where the last mouse event left the pointer, window coordinates
};

// The board's promises that hold after every event, checked against what the
// toddler did; the first one broken, described, or an empty text.
std::string BrokenPromise(const TForm1& board, const BoardBefore& before, const InputEvent& event,
                          const BoardWatch& watch);

// A drag that ended otherwise than by its own button's release or the loss of
// the pointer, described, or an empty text.
std::string DragEndedEarly(const TForm1& board, const BoardBefore& before, const InputEvent& event);

// The look "back to the start" restores: every play shape's place, size,
// kind, colours and visibility, and the colour ring.
std::string DescribeLook(const TForm1& board);
