// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board_invariants.h"

#include "board/board_form.h"
#include "board/panel.h"
#include "board/shape.h"
#include "board_watch.h"

#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <sstream>

namespace
{

// Judges the board after one event against a BoardBefore taken just ahead of it. BrokenPromise()
// runs the functions of the Checks table in order; each returns an empty text when its rule holds
// and a description when it does not, and the first description wins. DragEndedEarly() follows the
// same convention on its own, and DescribeLook() writes the board's look as text that can be
// compared. The watch's arrange and close flags must belong to the same event, or moves and
// closings are judged wrongly.
constexpr int Closed = 2;
constexpr int OpenSide = 100;
constexpr int OpenTop = 90;

// The wheel is left out although it has a position too: a shape that moves during a wheel event
// counts as moved without a drag.
bool IsMouse(const InputEvent& e)
{
    return e.kind == InputEvent::Kind::MouseMove || e.kind == InputEvent::Kind::MousePress ||
           e.kind == InputEvent::Kind::MouseRelease;
}

using Check = std::string (*)(const TForm1&, const BoardBefore&, const InputEvent&,
                              const BoardWatch&);

std::string ShownCount(const TForm1& b, const BoardBefore&, const InputEvent&,
                       const BoardWatch& watch)
{
    const int asked = watch.askedCount();
    for (int i = 0; i < int(b.Controls().Shapes.size()); ++i) {
        // Hidden must be the opposite of i < asked, so equality is the broken case. With 3 asked
        // for, index 2 must be shown and index 3 hidden. isHidden() reads the shape's own flag, so
        // the check also holds while the board itself is closed.
        if (b.Controls().Shapes[i]->isHidden() == (i < asked)) {
            std::ostringstream out;
            out << "asked for " << asked << " shapes, shape " << i + 1
                << (i < asked ? " is hidden" : " is shown");
            return out.str();
        }
    }
    return {};
}

std::string OutlineIsFill(const TForm1& b, const BoardBefore&, const InputEvent&, const BoardWatch&)
{
    // The shape panel's samples are never recoloured; the monkey test checks them once.
    for (const Shape* shape : b.Controls().Shapes) {
        if (shape->penColor() != shape->brushColor()) {
            std::ostringstream out;
            out << "shape '" << shape->objectName().toStdString() << "' at " << shape->x() << ","
                << shape->y() << " has outline " << std::hex << shape->penColor() << " and fill "
                << shape->brushColor();
            return out.str();
        }
    }
    return {};
}

std::string PanelSizes(const TForm1& b, const BoardBefore&, const InputEvent&, const BoardWatch&)
{
    const auto side = [](int w) { return w == Closed || w == OpenSide; };
    std::ostringstream out;
    // A panel has to be at one of its two end sizes once the event is over, so a width of 50
    // fails. Positions are compared only when the sizes are right: on a board 800 wide, an open
    // CPanel must start at 800 - 100 = 700.
    if (!side(b.Controls().NPanel->width()) || !side(b.Controls().CPanel->width()) ||
        (b.Controls().SPanel->height() != Closed && b.Controls().SPanel->height() != OpenTop))
        out << "edge panels sized " << b.Controls().NPanel->width() << ", "
            << b.Controls().CPanel->width() << ", " << b.Controls().SPanel->height();
    else if (b.Controls().NPanel->geometry() !=
                 QRect(0, 0, b.Controls().NPanel->width(), b.height()) ||
             b.Controls().CPanel->geometry() != QRect(b.width() - b.Controls().CPanel->width(), 0,
                                                      b.Controls().CPanel->width(), b.height()) ||
             b.Controls().SPanel->geometry() !=
                 QRect(0, 0, b.width(), b.Controls().SPanel->height()))
        out << "edge panels off their edges";
    return out.str();
}

std::string ShapesUnderPanels(const TForm1& b, const BoardBefore&, const InputEvent&,
                              const BoardWatch&)
{
    // Qt keeps child widgets in stacking order in this list, the lowest first, and raise() or
    // lower() moves them within it. Comparing with the lowest panel therefore covers all three.
    // Shapes and panels have to be direct children of the board, as indexOf() gives -1 for others.
    const QObjectList& order = b.children();
    const auto at = [&](const QObject* o) { return order.indexOf(o); };
    const int lowestPanel =
        std::min({at(b.Controls().NPanel), at(b.Controls().CPanel), at(b.Controls().SPanel)});
    for (int i = 0; i < int(b.Controls().Shapes.size()); ++i) {
        if (at(b.Controls().Shapes[i]) > lowestPanel)
            return "shape " + std::to_string(i + 1) + " lies above an edge panel";
    }
    return {};
}

std::string OneDragWithItsButton(const TForm1& b, const BoardBefore&, const InputEvent&,
                                 const BoardWatch&)
{
    if (!b.Drag().Dragging()) {
        if (b.Drag().button() != Qt::NoButton || b.Drag().shape())
            return "no drag, yet a drag button or shape is kept";
        return {};
    }
    const auto& shapes = b.Controls().Shapes;
    if (!b.Drag().shape() ||
        std::find(shapes.begin(), shapes.end(), b.Drag().shape()) == shapes.end())
        return "a drag of no play shape";
    if (b.Drag().button() != Qt::LeftButton && b.Drag().button() != Qt::MiddleButton)
        return "a drag by button " + std::to_string(int(b.Drag().button()));
    // Qt's own record of the buttons is asked, not the event. LoseButtons sends nothing to Qt, so
    // a drag may rightly go on until a mouse event brings the new state.
    if (!(QGuiApplication::mouseButtons() & b.Drag().button()))
        return "a drag without its button held";
    if (!b.isActiveWindow())
        return "a drag in a window that lost the pointer";
    return {};
}

// Only a drag moves a shape, and only the shape dragged, unless the shapes
// were asked back to their places.
std::string OnlyTheDraggedShapeMoves(const TForm1& b, const BoardBefore& before,
                                     const InputEvent& e, const BoardWatch& watch)
{
    // Putting the shapes back may move any of them, so no single move can be judged for this
    // event.
    if (watch.arrangeAsked())
        return {};
    for (int i = 0; i < int(b.Controls().Shapes.size()); ++i) {
        const Shape* shape = b.Controls().Shapes[i];
        // Places were stored in the order of the Shapes list, so index i means the same shape only
        // while that list keeps its size and order.
        if (shape->pos() == before.places[std::size_t(i)])
            continue;
        // Qt moves the pointer first when a press or release comes elsewhere.
        // Only a left drag holds the pointer: another button's drag moves
        // whichever shape the pointer comes over.
        const bool dragged = before.dragging && IsMouse(e) &&
                             (before.dragShape == shape || before.dragButton != Qt::LeftButton);
        if (!dragged) {
            std::ostringstream out;
            const QPoint was = before.places[std::size_t(i)];
            out << "shape " << i + 1 << " moved from " << was.x() << "," << was.y() << " to "
                << shape->x() << "," << shape->y() << " without being dragged (drag before: "
                << (before.dragging ? "by button " + std::to_string(int(before.dragButton))
                                    : std::string("none"))
                << (before.dragShape == shape ? ", of this shape)" : ", of another shape)");
            return out.str();
        }
    }
    return {};
}

// The point the dragged shape was grasped at stays under the pointer. A
// drag with another button than the left does not hold the pointer: a shape
// it moved has that point under the pointer.
std::string DraggedShapeFollows(const TForm1& b, const BoardBefore& before, const InputEvent& e,
                                const BoardWatch&)
{
    // Only a pointer that moves drags (the shapes may have been put back on
    // their places meanwhile); Qt sends no move for a press where it stands.
    if (!IsMouse(e) || e.pos == before.pointer || !before.dragging || !b.Drag().Dragging() ||
        !b.Drag().shape())
        return {};
    const Shape* moved = b.Drag().shape();
    if (before.dragButton == Qt::LeftButton) {
        // Another shape than before means that a new drag began with this event, so there is no
        // earlier grip to compare.
        if (moved != before.dragShape)
            return {};
    } else {
        // For a shape not in the list, find() gives the end and i equals the number of shapes,
        // which the bound below catches. A shape that stayed in place was not moved by this drag
        // and has no grip to check.
        const auto i =
            std::size_t(std::find(b.Controls().Shapes.begin(), b.Controls().Shapes.end(), moved) -
                        b.Controls().Shapes.begin());
        if (i >= before.places.size() || moved->pos() == before.places[i])
            return {};
    }
    // The grip is the pointer's offset inside the shape. With the pointer at 130,90 and the shape
    // at 100,70 it is 30,20, and DragX() and DragY() must say the same.
    const QPoint grip = e.pos - b.Drag().shape()->pos();
    if (grip == QPoint(b.Drag().DragX(), b.Drag().DragY()))
        return {};
    std::ostringstream out;
    out << "dragged shape held at " << b.Drag().DragX() << "," << b.Drag().DragY() << " is at "
        << grip.x() << "," << grip.y() << " under the pointer";
    return out.str();
}

std::string ClosesOnAltF4Only(const TForm1& b, const BoardBefore& before, const InputEvent& e,
                              const BoardWatch& watch)
{
    if (e.kind != InputEvent::Kind::KeyPress || !before.visible)
        return {};
    // Asked to close and still visible must differ. When they are equal, either the close stroke
    // was ignored or the board vanished without one.
    if (watch.closeAsked() == b.isVisible())
        return watch.closeAsked() ? "Alt+F4 left the board open" : "the board closed by itself";
    return {};
}

// The size must match the list: with fewer entries the rest would be null pointers, which
// BrokenPromise() would call.
constexpr std::array<Check, 8> Checks = {
    ShownCount,          OutlineIsFill,        PanelSizes,
    ShapesUnderPanels,   OneDragWithItsButton, OnlyTheDraggedShapeMoves,
    DraggedShapeFollows, ClosesOnAltF4Only,
};

} // namespace

// Takes the snapshot from the board, except for the pointer, which stays at 0,0 until the caller
// sets it. DraggedShapeFollows() compares it with the event's position to tell a real move from a
// press on the spot.
BoardBefore::BoardBefore(const TForm1& board)
    : dragging(board.Drag().Dragging()), dragButton(board.Drag().button()),
      dragShape(board.Drag().shape()), visible(board.isVisible())
{
    places.reserve(board.Controls().Shapes.size());
    for (const Shape* shape : board.Controls().Shapes)
        places.push_back(shape->pos());
}

std::string BrokenPromise(const TForm1& board, const BoardBefore& before, const InputEvent& event,
                          const BoardWatch& watch)
{
    for (Check check : Checks) {
        std::string broken = check(board, before, event, watch);
        if (!broken.empty())
            return broken;
    }
    return {};
}

// A drag ends when a button is let go (its own anywhere, any other over the
// dragged shape, which holds the pointer), or when the pointer is lost;
// nothing else ends it.
std::string DragEndedEarly(const TForm1& b, const BoardBefore& before, const InputEvent& e)
{
    // Only a change from dragging to not dragging is judged. A drag that is replaced by another
    // within the same event still counts as running.
    if (!before.dragging || b.Drag().Dragging())
        return {};
    const bool ownRelease = e.kind == InputEvent::Kind::MouseRelease;
    // A fresh press of the drag's own button means its release was lost.
    const bool lost = !(e.held & before.dragButton) || e.kind == InputEvent::Kind::Deactivate ||
                      !b.isVisible() ||
                      (e.kind == InputEvent::Kind::MousePress && e.button == before.dragButton);
    if (ownRelease || lost)
        return {};
    return "a drag by button " + std::to_string(int(before.dragButton)) + " ended by " +
           e.describe();
}

std::string DescribeLook(const TForm1& board)
{
    std::ostringstream out;
    // The number base stays set on a stream. Setting it ahead of the loop gives the ring's colours
    // in hex even if there are no shapes; inside the loop, places and sizes switch to decimal and
    // the colours back to hex.
    out << std::hex;
    for (const Shape* s : board.Controls().Shapes)
        out << "shape " << std::dec << s->x() << "," << s->y() << " " << s->width() << "x"
            << s->height() << " kind " << int(s->kind()) << (s->isHidden() ? " hidden" : " shown")
            << std::hex << " fill " << s->brushColor() << " outline " << s->penColor() << "\n";
    out << "ring";
    for (TColor c : board.State().ShapeColors())
        out << " " << c;
    return out.str();
}
