#include "board/board_form.h"

#include "board/big5.h"
#include "board/key_map.h"
#include "board/palette.h"
#include "board/panel.h"
#include "board/shape.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

int SpaceTurn = 0;
int ResetTurn = 0;

namespace
{

// The letter keys that paint the board, with the palette entry each paints.
struct LetterColor {
    char letter;
    int colorIndex;
};
constexpr std::array<LetterColor, PaletteSize> LetterColors = {{
    {'R', 0},
    {'O', 1},
    {'Y', 2},
    {'G', 3},
    {'S', 4},
    {'B', 5},
    {'P', 6},
    {'N', 7},
    {'W', 8},
    {'A', 9},
    {'K', 10},
}};

constexpr int KeyF1 = VirtualKeys::F1;
constexpr int KeyF2 = VirtualKeys::F1 + 1;
constexpr int KeyF4 = VirtualKeys::F1 + 3;
constexpr int KeyF5 = VirtualKeys::F1 + 4;
constexpr int KeyF6 = VirtualKeys::F1 + 5;
constexpr int KeyF7 = VirtualKeys::F1 + 6;

} // namespace

void TForm1::keyPressEvent(QKeyEvent* event)
{
    int key = VirtualKeyCode(*event);
    FormKeyDown(key, event->modifiers());
    // The close keystroke works also where no window manager handles it.
    if (key == KeyF4 && (event->modifiers() & Qt::AltModifier)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::FormKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (key >= VirtualKeys::Digit0 + 1 && key <= VirtualKeys::Digit0 + 9) {
        ShowShapes(key - VirtualKeys::Digit0);
        return;
    }
    if (key == VirtualKeys::Digit0) {
        ShowShapes(10);
        return;
    }
    for (const LetterColor& entry : LetterColors) {
        if (key == entry.letter) {
            PaintAll(Colors[entry.colorIndex]);
            return;
        }
    }
    switch (key) {
    case VirtualKeys::Space:
        PaintAll(Colors[SpaceTurn % ColorCount]);
        SpaceTurn += 1;
        break;
    case 'C':
    case KeyF2:
        AdvanceColors();
        break;
    case 'I':
    case KeyF1:
        ResetTurn += 1;
        Arrange(ResetTurn, true);
        break;
    case KeyF5:
        SetShapeKind(TShapeType::stCircle);
        break;
    case KeyF6:
        SetShapeKind(TShapeType::stRoundSquare);
        break;
    case KeyF7:
        SetShapeKind(TShapeType::stSquare);
        break;
    default:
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
    Arrange(0, true);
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
        static const Text change = ToBig5(QStringLiteral("變"));
        Speak(change + ColorName(next));
        sender->setBrushColor(next);
        sender->setPenColor(next);
        return;
    }
    Dragging = true;
    DragButton = button;
    DragShape = sender;
    DragX = x;
    DragY = y;
}

void TForm1::Shape1MouseMove(Shape* sender, Qt::MouseButtons buttons, int x, int y)
{
    if (!Dragging)
        return;
    // A drag lasts only while the button that started it is held.
    if (!(buttons & DragButton)) {
        EndDrag();
        return;
    }
    sender->move(sender->x() + x - DragX, sender->y() + y - DragY);
}

void TForm1::Shape1MouseUp(Shape*, Qt::MouseButton)
{
    EndDrag();
}

void TForm1::EndDrag()
{
    Dragging = false;
    DragButton = Qt::NoButton;
    DragShape = nullptr;
    DragFollowsWindow = false;
}

// Qt stops delivering the mouse to a widget once it is hidden, so a dragged
// shape hidden by a digit key is followed here, from the window's own events.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (Dragging && watched == DragShape && event->type() == QEvent::Hide)
        DragFollowsWindow = true;
    if (Dragging && DragFollowsWindow && DragShape && watched == windowHandle()) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)
            FollowDragFromWindow(*static_cast<QMouseEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FollowDragFromWindow(const QMouseEvent& event)
{
    if (event.type() == QEvent::MouseButtonRelease) {
        EndDrag();
        return;
    }
    const QPoint pos = DragShape->mapFrom(this, event.position().toPoint());
    Shape1MouseMove(DragShape, event.buttons(), pos.x(), pos.y());
}

void TForm1::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TForm1::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // The board sees moves only when no shape holds the pointer: a drag still
    // set now has lost its shape's hold.
    if (Dragging && !DragFollowsWindow)
        EndDrag();
    FormMouseMove();
}

void TForm1::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (Dragging && event->button() == DragButton)
        EndDrag();
}
