// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_form.h"

#include "board/palette.h"
#include "board/phrases.h"
#include "board/shape.h"

namespace
{

void SetColor(Shape* shape, TColor c)
{
    shape->setBrushColor(c);
    shape->setPenColor(c);
}

} // namespace

Text TForm1::NumberText(int n)
{
    return NumberPhrase(n);
}

void TForm1::ShowShapes(int n)
{
    Speak(NumberText(n));
    for (int i = 0; i < ShapeCount; ++i)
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
    int i = 0;
    while (i < ShapeCount && ShapeColors[i] != c)
        ++i;
    return ShapeColors[(i + 1) % ShapeCount];
}

void TForm1::AdvanceColors()
{
    Speak(PhraseText(Phrase::ChangeColors));
    for (Shape* shape : Shapes)
        SetColor(shape, NextColor(shape->brushColor()));
}

void TForm1::Arrange(int offset)
{
    Speak(PhraseText(Phrase::BackToStart));
    for (int i = 0; i < ShapeCount; ++i) {
        SetColor(Shapes[i], ShapeColors[(offset + i) % ShapeCount]);
        const QPointF grid((i % 4) * 200 + 128, i * 50 + 108);
        Shapes[i]->move(shapePlaces_.Put(i, grid, layout_));
    }
}

void TForm1::SetShapeKind(TShapeType kind)
{
    switch (kind) {
    case TShapeType::stCircle:
        Speak(PhraseText(Phrase::Circle));
        break;
    case TShapeType::stRoundSquare:
        Speak(PhraseText(Phrase::RoundSquare));
        break;
    case TShapeType::stSquare:
        Speak(PhraseText(Phrase::Square));
        break;
    default:
        break;
    }
    for (Shape* shape : Shapes)
        shape->setKind(kind);
}
