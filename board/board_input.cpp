// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_form.h"

#include "board/key_actions.h"
#include "board/palette.h"
#include "board/panel.h"
#include "board/phrases.h"
#include "board/shape.h"
#include "board/touch_play.h"
#include "board/virtual_key.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

// Turns keys, clicks and mouse moves into the board's operations. A key becomes a virtual key
// code, is looked up in the key table and ends in one operation; a click on an edge panel is
// resolved by finding its sender among the controls. Events of a play shape go to drag_, which
// also hears the filtered events and the moves and releases that reach the board itself.
void TForm1::keyPressEvent(QKeyEvent* event)
{
    const int key = VirtualKeyCode(*event);
    // Runs ahead of the close test, so Alt+F4 first does whatever the table binds to F4.
    FormKeyDown(key);
    // The close keystroke works also where no window manager handles it.
    if (key == VirtualKeys::F4 && (event->modifiers() & Qt::AltModifier)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Modifiers never matter: a key does the same with or without them.
void TForm1::FormKeyDown(int key)
{
    const std::optional<KeyBinding> binding = KeyBindingFor(key);
    if (!binding)
        return;
    switch (binding->action) {
    case KeyAction::ShowShapes:
        ShowShapes(binding->argument);
        break;
    case KeyAction::PaintAll:
        PaintAll(Colors[binding->argument]);
        break;
    case KeyAction::PaintNextTurn:
        // Taking the colour also moves the turn on, so the next press paints the following palette
        // colour.
        PaintAll(state_.TakeSpaceColor());
        break;
    case KeyAction::AdvanceColors:
        AdvanceColors();
        break;
    case KeyAction::NextArrange:
        Arrange(state_.TakeResetTurn());
        break;
    case KeyAction::SetShapeKind:
        SetShapeKind(TShapeType(binding->argument));
        break;
    }
}

void TForm1::NPanelClick(QObject* sender)
{
    // NPanel sends its own clicks here too; it is not in the list, so they do nothing. The first
    // number has index 0 and shows one shape.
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
    // All ten are shown, then offset 0 gives shape i ring colour i. The turn counters in state_
    // stay where they were.
    ShowShapes(10);
    Arrange(0);
}

void TForm1::BtnChangeColorClick()
{
    AdvanceColors();
}

void TForm1::Shape1MouseDown(Shape* sender, Qt::MouseButton button, int x, int y)
{
    // Any button raises the shape, even the right one, which recolours it and begins no drag.
    BringToFront(sender);
    if (button == Qt::RightButton)
        TurnToNextColor(sender);
    else if (!touch_->Drags(sender)) // a shape a finger drags is not taken from it
        drag_.Begin(sender, button, QPoint(x, y));
}

void TForm1::Shape1MouseMove(Shape* sender, Qt::MouseButtons buttons, int x, int y)
{
    drag_.Follow(sender, buttons, QPoint(x, y));
}

void TForm1::Shape1MouseUp(Shape*, Qt::MouseButton)
{
    drag_.End();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the play shapes and on the native window. The drag only looks on: the base
    // class answers false, so the event still reaches its receiver.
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
    drag_.BoardMoved(event->buttons());
    FormMouseMove();
}

void TForm1::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    drag_.BoardReleased(event->button());
}
