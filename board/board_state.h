// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/board_types.h"

#include <vector>

// What the board holds apart from the widgets that show it: how many shapes
// and colours it has, the colour ring, the key counters, and what each
// operation says. Empty until Fill: a board whose start failed has no shapes
// and no ring, and its operations change nothing.
class BoardState
{
public:
    // Ten shapes, eleven colours, and the ring of the first ten colours.
    void Fill();

    int ShapeCount() const { return shapeCount_; }
    int ColorCount() const { return colorCount_; }
    const std::vector<TColor>& ShapeColors() const { return ring_; }

    // The colour after `c` in the ring; the ring's first for a colour not in it.
    TColor NextColor(TColor c) const;
    // The ring's colour for shape `i` of an arrangement `offset` turns along.
    TColor RingColor(int offset, int i) const;

    // The space bar's next colour: the palette's colours in turn.
    TColor TakeSpaceColor();
    // The next arrangement's offset: one turn further each time.
    int TakeResetTurn();
    int SpaceTurn() const { return spaceTurn_; }
    int ResetTurn() const { return resetTurn_; }

    // What the operations say, as Big5 texts, besides the colour names
    // (ColorName) and the phrases (PhraseText).
    static Text NumberText(int n);         // the Chinese reading of `n`
    static Text KindText(TShapeType kind); // the kind's name; empty for one the board lacks
    static Text TurnText(TColor next);     // a shape turning to `next`

private:
    int shapeCount_ = 0;
    int colorCount_ = 0;
    std::vector<TColor> ring_;
    int spaceTurn_ = 0; // presses of the space bar
    int resetTurn_ = 0; // presses of I and F1
};
