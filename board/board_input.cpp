// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_form.h"

#include "board/key_map.h"
#include "board/palette.h"
#include "board/panel.h"
#include "board/phrases.h"
#include "board/shape.h"
#include "board/touch_play.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>
#include <array>

int SpaceTurn = 0;
int ResetTurn = 0;

namespace
{

// What a key of the board does.
enum class KeyAction {
    ShowShapes,    // ShowShapes(argument)
    PaintAll,      // PaintAll with palette entry `argument`
    PaintNextTurn, // PaintAll with the next colour of SpaceTurn's round
    AdvanceColors,
    NextArrange,  // Arrange with ResetTurn one further
    SetShapeKind, // SetShapeKind(argument)
};

struct KeyBinding {
    int key; // virtual-key code
    KeyAction action;
    int argument;
};

constexpr int Digit(int d)
{
    return VirtualKeys::Digit0 + d;
}
constexpr int F(int n)
{
    return VirtualKeys::F1 + n - 1;
}

// The key map: digits show shapes, letters paint the palette's colours.
constexpr std::array<KeyBinding, 29> KeyMap = {{
    {Digit(1), KeyAction::ShowShapes, 1},
    {Digit(2), KeyAction::ShowShapes, 2},
    {Digit(3), KeyAction::ShowShapes, 3},
    {Digit(4), KeyAction::ShowShapes, 4},
    {Digit(5), KeyAction::ShowShapes, 5},
    {Digit(6), KeyAction::ShowShapes, 6},
    {Digit(7), KeyAction::ShowShapes, 7},
    {Digit(8), KeyAction::ShowShapes, 8},
    {Digit(9), KeyAction::ShowShapes, 9},
    {Digit(0), KeyAction::ShowShapes, 10},
    {'R', KeyAction::PaintAll, 0},
    {'O', KeyAction::PaintAll, 1},
    {'Y', KeyAction::PaintAll, 2},
    {'G', KeyAction::PaintAll, 3},
    {'S', KeyAction::PaintAll, 4},
    {'B', KeyAction::PaintAll, 5},
    {'P', KeyAction::PaintAll, 6},
    {'N', KeyAction::PaintAll, 7},
    {'W', KeyAction::PaintAll, 8},
    {'A', KeyAction::PaintAll, 9},
    {'K', KeyAction::PaintAll, 10},
    {VirtualKeys::Space, KeyAction::PaintNextTurn, 0},
    {'C', KeyAction::AdvanceColors, 0},
    {F(2), KeyAction::AdvanceColors, 0},
    {'I', KeyAction::NextArrange, 0},
    {F(1), KeyAction::NextArrange, 0},
    {F(5), KeyAction::SetShapeKind, int(TShapeType::stCircle)},
    {F(6), KeyAction::SetShapeKind, int(TShapeType::stRoundSquare)},
    {F(7), KeyAction::SetShapeKind, int(TShapeType::stSquare)},
}};

} // namespace

void TForm1::keyPressEvent(QKeyEvent* event)
{
    const int key = VirtualKeyCode(*event);
    FormKeyDown(key);
    // The close keystroke works also where no window manager handles it.
    if (key == F(4) && (event->modifiers() & Qt::AltModifier)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Modifiers never matter: a key does the same with or without them.
void TForm1::FormKeyDown(int key)
{
    const auto binding = std::find_if(KeyMap.begin(), KeyMap.end(),
                                      [key](const KeyBinding& b) { return b.key == key; });
    if (binding == KeyMap.end())
        return;
    switch (binding->action) {
    case KeyAction::ShowShapes:
        ShowShapes(binding->argument);
        break;
    case KeyAction::PaintAll:
        PaintAll(Colors[binding->argument]);
        break;
    case KeyAction::PaintNextTurn:
        PaintAll(Colors[SpaceTurn % ColorCount]);
        SpaceTurn += 1;
        break;
    case KeyAction::AdvanceColors:
        AdvanceColors();
        break;
    case KeyAction::NextArrange:
        ResetTurn += 1;
        Arrange(ResetTurn);
        break;
    case KeyAction::SetShapeKind:
        SetShapeKind(TShapeType(binding->argument));
        break;
    }
}

void TForm1::NPanelClick(QObject* sender)
{
    const auto it = std::find(NumberPanels.begin(), NumberPanels.end(), sender);
    if (it != NumberPanels.end())
        ShowShapes(int(it - NumberPanels.begin()) + 1);
}

void TForm1::CPanelClick(QObject* sender)
{
    const auto it = std::find(ColorPanels.begin(), ColorPanels.end(), sender);
    if (it != ColorPanels.end())
        PaintAll((*it)->color());
}

void TForm1::ShapeSquareMouseUp()
{
    SetShapeKind(TShapeType::stSquare);
}

void TForm1::ShapeRoundSquareMouseUp()
{
    SetShapeKind(TShapeType::stRoundSquare);
}

void TForm1::ShapeCircleMouseUp()
{
    SetShapeKind(TShapeType::stCircle);
}

void TForm1::BtnInitializeClick()
{
    ShowShapes(10);
    Arrange(0);
}

void TForm1::BtnChangeColorClick()
{
    AdvanceColors();
}

void TForm1::Shape1MouseDown(Shape* sender, Qt::MouseButton button, int x, int y)
{
    BringToFront(sender);
    if (button == Qt::RightButton) {
        const TColor next = NextColor(sender->brushColor());
        Speak(PhraseText(Phrase::Turn) + ColorName(next));
        sender->setBrushColor(next);
        sender->setPenColor(next);
        return;
    }
    // A shape a finger drags is not taken from it.
    if (!touch_->Drags(sender))
        drag_.Begin(sender, button, QPoint(x, y));
}

// The sender is dropped: while a button is held Qt sends every move to the
// shape the press landed on, so x and y are the dragged shape's own.
void TForm1::Shape1MouseMove(Shape*, Qt::MouseButtons buttons, int x, int y)
{
    drag_.Follow(buttons, QPoint(x, y));
}

void TForm1::Shape1MouseUp(Shape*, Qt::MouseButton)
{
    drag_.End();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    drag_.Watch(watched, event, windowHandle());
    return QWidget::eventFilter(watched, event);
}

void TForm1::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TForm1::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    drag_.BoardMoved();
    FormMouseMove();
}

void TForm1::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    drag_.BoardReleased(event->button());
}
