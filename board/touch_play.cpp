// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/touch_play.h"

#include "board/board_form.h"
#include "board/panel.h"
#include "board/shape.h"
#include "board/touch_reach.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimerEvent>
#include <QTouchEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// How far a finger may wander, in logical pixels, and still tap.
constexpr qreal TapTravel = 12;

// Qt for Windows makes touch events only from touch screens, and names one
// that is not built in a touchpad; elsewhere a touchpad's touches lie on the
// pad, not on the screen.
constexpr bool TouchPadsAreScreens =
#ifdef Q_OS_WIN
    true;
#else
    false;
#endif

// An event without a device is not taken for touch, so eventFilter leaves it to the widgets.
bool FromTouchScreen(const QPointingDevice* device)
{
    if (!device)
        return false;
    return device->type() == QInputDevice::DeviceType::TouchScreen ||
           (TouchPadsAreScreens && device->type() == QInputDevice::DeviceType::TouchPad);
}

bool IsMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
}

} // namespace

TouchPlay::TouchPlay(TForm1* board) : QObject(board), board_(board) {}

void TouchPlay::Watch(QWindow* window)
{
    // Watching the same window twice changes nothing. On a change the old window loses the filter
    // first, so that one window at a time feeds fingers_; a window already destroyed reads as null
    // here and is skipped.
    if (window_ == window)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    window->installEventFilter(this);
}

bool TouchPlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    // True keeps an event from the window and so from its widgets; false passes it on. A real
    // mouse has another pointing device than the touch screen, so its events go through.
    const QEvent::Type type = event->type();
    if (IsMouseEvent(type)) {
        // Made from a touch this class has already answered.
        if (!FromTouchScreen(static_cast<QMouseEvent*>(event)->pointingDevice()))
            return false;
        event->accept();
        return true;
    }
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd &&
        type != QEvent::TouchCancel)
        return false;
    auto& touch = static_cast<QTouchEvent&>(*event);
    if (!FromTouchScreen(touch.pointingDevice()))
        return false;
    // A cancelled touch is no lift: nothing is recoloured or chosen.
    if (type == QEvent::TouchCancel)
        LetGo();
    else
        Touch(touch);
    // Accepted, Qt makes no mouse events of it.
    touch.setAccepted(true);
    return true;
}

void TouchPlay::Touch(QTouchEvent& event)
{
    // Every point the screen has is in each of its events: a finger still
    // known when the first lands, or after the last lifts, lost its lift.
    if (event.type() == QEvent::TouchBegin)
        LetGo();
    // Land may grow fingers_ and Lift shrinks it, so the finger is looked up anew for each point
    // rather than kept across turns of the loop.
    for (const QEventPoint& point : event.points()) {
        switch (point.state()) {
        case QEventPoint::State::Pressed:
            Land(point);
            break;
        case QEventPoint::State::Updated:
            // Null for a finger that landed beyond MaxFingers: its moves and its lift do nothing.
            if (Finger* finger = Find(point.id()))
                Slide(*finger, point.position());
            break;
        case QEventPoint::State::Released:
            if (Finger* finger = Find(point.id()))
                Lift(*finger, point.position());
            break;
        default:
            break;
        }
    }
    if (event.type() == QEvent::TouchEnd)
        LetGo();
}

void TouchPlay::Land(const QEventPoint& point)
{
    const TForm1Controls& controls = board_->Controls();
    // Find and Forget go by id, so an id may stand in fingers_ once only. Forgetting the old entry
    // before the count also leaves room for the new one.
    if (Finger* again = Find(point.id()))
        Forget(*again);
    if (int(fingers_.size()) >= MaxFingers)
        return;
    Finger finger;
    finger.id = point.id();
    finger.landedAt = point.position();
    QWidget* hit = board_->childAt(finger.landedAt.toPoint());
    const auto played = std::find(controls.Shapes.begin(), controls.Shapes.end(), hit);
    // The order matters: a panel under the finger comes first, then a shape, and nearness to an
    // edge last. At x = 10, far from the top, a finger on a shape takes the shape; on the bare
    // board it opens the left panel.
    if (Panel* edge = EdgeOf(hit)) {
        finger.role = Finger::Role::Edge;
        finger.edge = edge;
    } else if (played != controls.Shapes.end()) {
        Shape* shape = *played;
        finger.role = Finger::Role::Shape;
        finger.shape = shape;
        // Asked before this finger is stored, so it sees earlier pointers only. A second finger on
        // a shape can still recolour it, but does not move it.
        finger.drags = !Held(shape);
        // A finger landing at (130, 90) on a shape at (100, 70) grips (30, 20); once it has slid
        // to (150, 90), Slide moves the shape to (120, 70).
        finger.grip = finger.landedAt - QPointF(shape->pos());
        finger.holdTimer = startTimer(QGuiApplication::styleHints()->mousePressAndHoldInterval());
        board_->BringToFront(shape);
    } else if (Panel* edge = EdgePanel(finger.landedAt, point.ellipseDiameters())) {
        finger.role = Finger::Role::Edge;
        finger.edge = edge;
    }
    // Stored before the board is told, so that HoldsOpen already answers for this finger while its
    // panel opens.
    fingers_.push_back(finger);
    if (finger.role == Finger::Role::Edge)
        Open(finger.edge);
    else if (finger.role == Finger::Role::Board)
        board_->FormMouseMove();
}

void TouchPlay::Slide(Finger& finger, QPointF at)
{
    // Measured straight from the landing point, not along the path: (9, 7) away is about 11.4 and
    // still a tap, (9, 8) about 12.04 and no more. Coming back does not make it a tap again.
    const QPointF from = at - finger.landedAt;
    if (!finger.travelled && std::hypot(from.x(), from.y()) > TapTravel) {
        finger.travelled = true;
        if (finger.holdTimer)
            killTimer(std::exchange(finger.holdTimer, 0));
    }
    switch (finger.role) {
    case Finger::Role::Shape:
        // Still within a tap's travel the shape stays put, so that taps never
        // nudge it; past it, the gripped point catches up with the finger.
        if (finger.drags && finger.travelled && finger.shape)
            finger.shape->move((at - finger.grip).toPoint());
        break;
    case Finger::Role::Board:
        board_->FormMouseMove();
        break;
    // Sliding across a panel chooses nothing; the place of the lift decides.
    case Finger::Role::Edge:
        break;
    }
}

void TouchPlay::Lift(Finger& finger, QPointF at)
{
    // The lift may lie beyond the last update. Sliding there first brings a dragged shape to its
    // final place and lets a far lift count as travelled before the tap is tested.
    Slide(finger, at);
    if (finger.role == Finger::Role::Shape && !finger.travelled && !finger.answered)
        Recolour(finger);
    else if (finger.role == Finger::Role::Edge)
        ChooseAt(finger.edge, at);
    if (Finger* still = Find(finger.id))
        Forget(*still);
}

void TouchPlay::Recolour(Finger& finger)
{
    // Set by a long press too, so that the lift after it does not recolour the shape a second
    // time.
    finger.answered = true;
    // A tap ends before its timer fires, and after a long press the timer would go on firing: both
    // need it stopped.
    if (finger.holdTimer)
        killTimer(std::exchange(finger.holdTimer, 0));
    // A shape hidden meanwhile shows nothing to answer with.
    if (finger.shape && finger.shape->isVisibleTo(board_))
        board_->Shape1MouseDown(finger.shape, Qt::RightButton, int(finger.grip.x()),
                                int(finger.grip.y()));
}

void TouchPlay::ChooseAt(const Panel* edge, QPointF at)
{
    const TForm1Controls& controls = board_->Controls();
    QWidget* item = board_->childAt(at.toPoint());
    // Lifting off the panel, or on its bare background, chooses nothing.
    if (!edge || !item || item == edge || !edge->isAncestorOf(item))
        return;
    // The number and colour panels' items are known by their direct parent and passed on; the
    // others are matched one by one.
    if (item->parentWidget() == controls.NPanel)
        board_->NPanelClick(item);
    else if (item->parentWidget() == controls.CPanel)
        board_->CPanelClick(item);
    else if (item == controls.ShapeSquare)
        board_->ShapeSquareMouseUp();
    else if (item == controls.ShapeRoundSquare)
        board_->ShapeRoundSquareMouseUp();
    else if (item == controls.ShapeCircle)
        board_->ShapeCircleMouseUp();
    else if (item == controls.BtnInitialize)
        board_->BtnInitializeClick();
    else if (item == controls.BtnChangeColor)
        board_->BtnChangeColorClick();
}

void TouchPlay::timerEvent(QTimerEvent* event)
{
    const auto held = std::find_if(fingers_.begin(), fingers_.end(), [event](const Finger& f) {
        return f.holdTimer == event->timerId();
    });
    // A timer no finger owns would keep firing, as QObject timers repeat until killed.
    if (held == fingers_.end()) {
        killTimer(event->timerId());
        return;
    }
    // A long press answers once, and only while the finger stays where it landed.
    Recolour(*held);
}

Panel* TouchPlay::EdgeOf(const QWidget* widget) const
{
    const TForm1Controls& controls = board_->Controls();
    // Climbs from the innermost widget, so a touch on an item counts as one on its panel. A null
    // widget ends the loop at once.
    for (; widget && widget != board_; widget = widget->parentWidget()) {
        for (Panel* edge : {controls.NPanel, controls.CPanel, controls.SPanel}) {
            if (widget == edge)
                return edge;
        }
    }
    return nullptr;
}

Panel* TouchPlay::EdgePanel(QPointF at, QSizeF diameters) const
{
    const TForm1Controls& controls = board_->Controls();
    switch (EdgeWithinReach(at, diameters, board_->size())) {
    case BoardEdge::Left:
        return controls.NPanel;
    case BoardEdge::Right:
        return controls.CPanel;
    case BoardEdge::Top:
        return controls.SPanel;
    case BoardEdge::None:
        break;
    }
    return nullptr;
}

void TouchPlay::Open(Panel* edge)
{
    const TForm1Controls& controls = board_->Controls();
    if (edge == controls.NPanel)
        board_->NPanelMouseMove();
    else if (edge == controls.CPanel)
        board_->CPanelMouseMove();
    else if (edge == controls.SPanel)
        board_->SPanelMouseMove();
}

bool TouchPlay::Held(const Shape* shape) const
{
    const ShapeDrag& mouse = board_->Drag();
    return Drags(shape) || (mouse.Dragging() && mouse.shape() == shape);
}

bool TouchPlay::Drags(const Shape* shape) const
{
    // True from the landing on, even before the shape moves.
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [shape](const Finger& f) { return f.drags && f.shape == shape; });
}

bool TouchPlay::HoldsOpen(const Panel* edge) const
{
    // Still true when the finger has slid off the panel, as its role and edge stay as they were at
    // landing.
    return std::any_of(fingers_.begin(), fingers_.end(), [edge](const Finger& f) {
        return f.role == Finger::Role::Edge && f.edge == edge;
    });
}

void TouchPlay::Forget(Finger& finger)
{
    if (finger.holdTimer)
        killTimer(finger.holdTimer);
    // Copied because `finger` lies in fingers_ itself: remove_if moves other entries over it, and
    // its id would change midway.
    const int id = finger.id;
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [id](const Finger& f) { return f.id == id; }),
                   fingers_.end());
}

void TouchPlay::LetGo()
{
    // The timers belong to this object, not to the fingers, so clearing the list alone would leave
    // them running.
    for (const Finger& finger : fingers_) {
        if (finger.holdTimer)
            killTimer(finger.holdTimer);
    }
    fingers_.clear();
}

Finger* TouchPlay::Find(int id)
{
    // The pointer is good only until fingers_ next grows or shrinks.
    const auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                 [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}
