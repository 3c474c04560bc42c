// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input_stream.h"

#include <algorithm>
#include <array>

namespace
{

// Makes an endless stream of toddler-like input from one seed. next() hands out the front of a
// queue and, when it is empty, lets queueAction() draw a whole action, which may be many events
// long. held_ and pointer_ change when an event is queued, not when it is delivered, so they
// describe the state at the queue's end, and each new event builds on them.
constexpr std::array<Qt::MouseButton, 3> Buttons = {Qt::LeftButton, Qt::MiddleButton,
                                                    Qt::RightButton};
// Beyond the window's edges, as far as a hand flings the mouse.
constexpr int Fling = 400;

} // namespace

InputStream::InputStream(quint64 seed, QRect window, std::function<std::vector<QRect>()> targets)
    : random_(seed), window_(window), targets_(std::move(targets)), strokes_(AllKeyStrokes()),
      pointer_(window.center())
{
    // Shuffled once and then dealt out in order, so each entry comes up once before the first one
    // returns.
    std::shuffle(strokes_.begin(), strokes_.end(), random_);
}

InputEvent InputStream::next()
{
    // A loop, because an action can queue nothing, such as a press of a button that is already
    // held.
    while (queue_.empty())
        queueAction();
    InputEvent event = queue_.front();
    queue_.pop_front();
    return event;
}

std::vector<InputEvent> InputStream::releaseAll(QPoint at)
{
    queue_.clear();
    for (Qt::MouseButton button : Buttons) {
        // Each release takes its button out of held_. With left and right down, the first release
        // still reports right as held and the second reports none.
        if (held_ & button)
            queueRelease(button, at);
    }
    std::vector<InputEvent> events(queue_.begin(), queue_.end());
    queue_.clear();
    return events;
}

int InputStream::pause()
{
    // Mostly quick, as a toddler's hands are: many presses of one button come
    // close enough to make double clicks.
    return chance(4) == 0 ? between(200, 900) : between(1, 120);
}

QPoint InputStream::anywhere()
{
    return {between(window_.left(), window_.right()), between(window_.top(), window_.bottom())};
}

QPoint InputStream::offBoard()
{
    QPoint p = anywhere();
    // Only one coordinate is pushed out; the other stays within the window's span, so the point
    // lies straight beside one edge.
    switch (chance(4)) {
    case 0:
        p.setX(window_.left() - between(1, Fling));
        break;
    case 1:
        p.setX(window_.right() + between(1, Fling));
        break;
    case 2:
        p.setY(window_.top() - between(1, Fling));
        break;
    default:
        p.setY(window_.bottom() + between(1, Fling));
        break;
    }
    return p;
}

QPoint InputStream::edge()
{
    QPoint p = anywhere();
    // Picks one of the three outermost pixel columns or rows of a side. In a window 800 wide
    // starting at 0, right() is 799, so the right side gives 797 to 799.
    switch (chance(4)) {
    case 0:
        p.setX(window_.left() + chance(3));
        break;
    case 1:
        p.setX(window_.right() - chance(3));
        break;
    case 2:
        p.setY(window_.top() + chance(3));
        break;
    default:
        p.setY(window_.bottom() - chance(3));
        break;
    }
    return p;
}

QPoint InputStream::onTarget()
{
    // Asked anew each time, since the rectangles may have changed since the last call.
    const std::vector<QRect> rects = targets_();
    const QRect r = rects.empty() ? window_ : rects[std::size_t(chance(int(rects.size())))];
    // In an empty rectangle right() lies before left() or bottom() before top(), which leaves no
    // range to draw from.
    if (r.isEmpty())
        return r.topLeft();
    return {between(r.left(), r.right()), between(r.top(), r.bottom())};
}

QPoint InputStream::somewhere()
{
    // Of the 20 values, 0 to 8 aim at a target, 9 to 14 go anywhere, 15 to 17 to an edge and 18
    // and 19 off the board.
    const int pick = chance(20);
    if (pick < 9)
        return onTarget();
    if (pick < 15)
        return anywhere();
    if (pick < 18)
        return edge();
    return offBoard();
}

KeyStroke InputStream::nextStroke()
{
    // The table must not be empty. keyRounds_ goes up as the last entry is taken, so it counts
    // full passes.
    const KeyStroke stroke = strokes_[strokeIndex_];
    if (++strokeIndex_ == strokes_.size()) {
        strokeIndex_ = 0;
        ++keyRounds_;
    }
    return stroke;
}

Qt::MouseButton InputStream::anyButton()
{
    return Buttons[std::size_t(chance(3))];
}

void InputStream::queueKeyTap()
{
    const KeyStroke s = nextStroke();
    InputEvent press{InputEvent::Kind::KeyPress};
    press.key = s.key;
    press.scanCode = s.scanCode;
    press.modifiers = s.modifiers;
    press.millis = pause();
    InputEvent release = press;
    release.kind = InputEvent::Kind::KeyRelease;
    release.millis = between(20, 200);
    queue_.push_back(press);
    queue_.push_back(release);
}

void InputStream::queueRepeatRun()
{
    queueKeyTap();
    // The tap just queued ends with its press and release. The release is taken off, copies of the
    // press go in as repeats, and the release is put back last.
    InputEvent release = queue_.back();
    queue_.pop_back();
    InputEvent repeat = queue_.back();
    repeat.autoRepeat = true;
    repeat.millis = 33;
    for (int n = between(2, 40); n > 0; --n)
        queue_.push_back(repeat);
    queue_.push_back(release);
}

void InputStream::queuePress(Qt::MouseButton button, QPoint at)
{
    if (held_ & button)
        return;
    // Updated before the event is filled in, because an event carries the buttons held after it.
    // queueRelease() keeps the same order.
    held_ |= button;
    InputEvent e{InputEvent::Kind::MousePress};
    e.button = button;
    e.held = held_;
    e.pos = pointer_ = at;
    e.millis = pause();
    queue_.push_back(e);
}

void InputStream::queueRelease(Qt::MouseButton button, QPoint at)
{
    if (!(held_ & button))
        return;
    held_ &= ~Qt::MouseButtons(button);
    InputEvent e{InputEvent::Kind::MouseRelease};
    e.button = button;
    e.held = held_;
    e.pos = pointer_ = at;
    e.millis = pause();
    queue_.push_back(e);
}

void InputStream::queueMove(QPoint at)
{
    InputEvent e{InputEvent::Kind::MouseMove};
    e.held = held_;
    e.pos = pointer_ = at;
    e.millis = between(1, 40);
    queue_.push_back(e);
}

void InputStream::queueDoubleClick(Qt::MouseButton button, QPoint at)
{
    // With the button already down, the first press below would be dropped and only three events
    // would come out: release, press, release.
    if (held_ & button)
        return;
    queuePress(button, at);
    queueRelease(button, at);
    queuePress(button, at);
    queueRelease(button, at);
    // Well inside the double-click time.
    for (std::size_t i = queue_.size() - 3; i < queue_.size(); ++i)
        queue_[i].millis = between(1, 80);
}

void InputStream::queueDrag()
{
    const Qt::MouseButton button = chance(4) == 0 ? Qt::MiddleButton : Qt::LeftButton;
    queuePress(button, onTarget());
    // Starts from pointer_, not from the target: if the button was already held, no press was
    // queued and the pointer has not moved.
    QPoint p = pointer_;
    for (int n = between(1, 30); n > 0; --n) {
        p += QPoint(between(-60, 60), between(-60, 60));
        if (chance(10) == 0)
            p = chance(2) ? offBoard() : edge();
        queueMove(p);
        if (chance(12) == 0)
            queueKeyTap();
        if (chance(15) == 0)
            queuePress(anyButton(), p);
    }
    switch (chance(6)) {
    case 0: {
        InputEvent lose{InputEvent::Kind::LoseButtons};
        // Cleared before the move is queued, so that the move comes without buttons and the board
        // can notice the loss.
        held_ = {};
        queue_.push_back(lose);
        queueMove(somewhere());
        break;
    }
    case 1:
        // The buttons stay in held_, so later mouse events still carry them until an action
        // releases or loses them.
        queueFocusLoss();
        break;
    default:
        for (Qt::MouseButton b : Buttons) {
            if (held_ & b)
                queueRelease(b, chance(3) ? p : offBoard());
        }
        break;
    }
}

void InputStream::queueHover()
{
    for (int n = between(1, 8); n > 0; --n)
        queueMove(chance(2) ? edge() : somewhere());
}

void InputStream::queueFocusLoss()
{
    queue_.push_back(InputEvent{InputEvent::Kind::Deactivate});
    if (chance(2))
        queueMove(somewhere());
    queue_.push_back(InputEvent{InputEvent::Kind::Activate});
}

void InputStream::queueWheel()
{
    InputEvent e{InputEvent::Kind::Wheel};
    e.held = held_;
    e.pos = pointer_ = somewhere();
    // One notch either way: Qt counts in eighths of a degree, and 120 of them are 15 degrees.
    e.wheelDelta = chance(2) ? 120 : -120;
    queue_.push_back(e);
}

void InputStream::queueAction()
{
    // Each bound less the one before is that action's share in a hundred: drags get 80 - 67 = 13.
    // Buttons pressed by one action may stay down through the next ones, so actions mix.
    const int pick = chance(100);
    if (pick < 30)
        queueKeyTap();
    else if (pick < 33)
        queueRepeatRun();
    else if (pick < 45)
        queuePress(anyButton(), somewhere());
    else if (pick < 57) {
        // Releases of held buttons, somewhere or anywhere.
        for (Qt::MouseButton b : Buttons) {
            if ((held_ & b) && chance(2))
                queueRelease(b, chance(4) ? pointer_ : somewhere());
        }
        // This move also makes sure that the action queues something when no button was released.
        queueMove(somewhere());
    } else if (pick < 67)
        queueDoubleClick(anyButton(), somewhere());
    else if (pick < 80)
        queueDrag();
    else if (pick < 94)
        queueHover();
    else if (pick < 97)
        queueWheel();
    else if (pick < 98)
        queueFocusLoss();
    else {
        InputEvent lose{InputEvent::Kind::LoseButtons};
        held_ = {};
        queue_.push_back(lose);
    }
}
