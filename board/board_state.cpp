// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_state.h"

#include "board/palette.h"
#include "board/phrases.h"

// Keeps the ring of colours and the turn counters that the operations draw on, and chooses their
// phrases. Fill comes first, since RingColor takes its index modulo shapeCount_.
void BoardState::Fill()
{
    colorCount_ = PaletteSize;
    shapeCount_ = BoardShapeCount;
    ring_.assign(shapeCount_, 0);
    for (int i = 0; i < shapeCount_; ++i)
        ring_[i] = Colors[i % colorCount_];
}

TColor BoardState::NextColor(TColor c) const
{
    if (shapeCount_ == 0)
        return c;
    int i = 0;
    // The first match counts, and the last entry wraps to the first. A colour not in the ring
    // stops at shapeCount_: with ten shapes, 11 % 10 gives ring_[1].
    while (i < shapeCount_ && ring_[i] != c)
        ++i;
    return ring_[(i + 1) % shapeCount_];
}

TColor BoardState::RingColor(int offset, int i) const
{
    return ring_[(offset + i) % shapeCount_];
}

TColor BoardState::TakeSpaceColor()
{
    // Read before the counter moves, whereas TakeResetTurn counts up first and returns the new
    // value.
    const TColor c = Colors[spaceTurn_ % PaletteSize];
    spaceTurn_ += 1;
    return c;
}

int BoardState::TakeResetTurn()
{
    resetTurn_ += 1;
    return resetTurn_;
}

Text BoardState::NumberText(int n)
{
    return NumberPhrase(n);
}

Text BoardState::KindText(TShapeType kind)
{
    switch (kind) {
    case TShapeType::stCircle:
        return PhraseText(Phrase::Circle);
    case TShapeType::stRoundSquare:
        return PhraseText(Phrase::RoundSquare);
    case TShapeType::stSquare:
        return PhraseText(Phrase::Square);
    default:
        // Empty text is what keeps SetShapeKind silent.
        return {};
    }
}

Text BoardState::TurnText(TColor next)
{
    return PhraseText(Phrase::Turn) + ColorName(next);
}
