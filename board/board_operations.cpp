#include "board/board_form.h"

#include "board/big5.h"
#include "board/palette.h"
#include "board/shape.h"

namespace
{

Text Big5(const char* utf8)
{
    return ToBig5(QString::fromUtf8(utf8));
}

void SetColor(Shape* shape, TColor c)
{
    shape->setBrushColor(c);
    shape->setPenColor(c);
}

} // namespace

Text TForm1::NumberText(int n)
{
    static const Text ten = Big5("十");
    if (n < 10)
        return Text::number(n);
    Text text = n < 20 ? ten : Text::number(n / 10) + ten;
    if (n % 10 != 0)
        text += Text::number(n % 10);
    return text;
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
    static const Text text = Big5("改變顏色");
    Speak(text);
    for (Shape* shape : Shapes)
        SetColor(shape, NextColor(shape->brushColor()));
}

void TForm1::Arrange(int offset, bool place)
{
    static const Text text = Big5("回到原來的樣子");
    Speak(text);
    for (int i = 0; i < ShapeCount; ++i) {
        SetColor(Shapes[i], ShapeColors[(offset + i) % ShapeCount]);
        if (place)
            Shapes[i]->move((i % 4) * 200 + 128, i * 50 + 108);
    }
}

void TForm1::SetShapeKind(TShapeType kind)
{
    static const Text circle = Big5("圓形");
    static const Text roundSquare = Big5("圓角方形");
    static const Text square = Big5("正方形");
    switch (kind) {
    case TShapeType::stCircle:
        Speak(circle);
        break;
    case TShapeType::stRoundSquare:
        Speak(roundSquare);
        break;
    case TShapeType::stSquare:
        Speak(square);
        break;
    default:
        break;
    }
    for (Shape* shape : Shapes)
        shape->setKind(kind);
}
