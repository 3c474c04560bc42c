// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_form.h"

#include "board/palette.h"
#include "board/phrases.h"
#include "board/shape.h"

namespace
{

// Changes the play shapes: which are shown, their colours, places and kind. An operation speaks
// its phrase before it touches them, and takes colours from state_ and places from shapePlaces_.
// Pen and brush are set together so that the outline matches the fill.
void SetColor(Shape* shape, TColor c)
{
    shape->setBrushColor(c);
    shape->setPenColor(c);
}

} // namespace

Text TForm1::NumberText(int n)
{
    return BoardState::NumberText(n);
}

void TForm1::ShowShapes(int n)
{
    Speak(NumberText(n));
    // With n = 3, indices 0 to 2 show and the rest hide; 0 hides them all.
    for (int i = 0; i < int(Shapes.size()); ++i)
        Shapes[i]->setVisible(i < n);
}

void TForm1::PaintAll(TColor c)
{
    Speak(ColorName(c));
    for (Shape* shape : Shapes)
        SetColor(shape, c);
}

TColor TForm1::NextColor(TColor c) const
{
    return state_.NextColor(c);
}

void TForm1::AdvanceColors()
{
    Speak(PhraseText(Phrase::ChangeColors));
    // Each shape steps on from its own colour, so differently coloured shapes need not become
    // alike.
    for (Shape* shape : Shapes)
        SetColor(shape, NextColor(shape->brushColor()));
}

void TForm1::TurnToNextColor(Shape* shape)
{
    const TColor next = NextColor(shape->brushColor());
    Speak(BoardState::TurnText(next));
    SetColor(shape, next);
}

void TForm1::Arrange(int offset)
{
    Speak(PhraseText(Phrase::BackToStart));
    for (int i = 0; i < int(Shapes.size()); ++i) {
        SetColor(Shapes[i], state_.RingColor(offset, i));
        // In design lengths, which Put fits to layout_: four columns, each shape 50 lower than the
        // last. Shape 5 gets x = 1 * 200 + 128 = 328 and y = 358.
        const QPointF grid((i % 4) * 200 + 128, i * 50 + 108);
        Shapes[i]->move(shapePlaces_.Put(i, grid, layout_));
    }
}

void TForm1::SetShapeKind(TShapeType kind)
{
    // A kind the board has no name for changes the shapes silently.
    if (const Text name = BoardState::KindText(kind); !name.isEmpty())
        Speak(name);
    for (Shape* shape : Shapes)
        shape->setKind(kind);
}
