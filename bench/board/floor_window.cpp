// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "floor_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTouchEvent>

#include <cstdlib>
#include <dlfcn.h>

namespace
{

// The board's background and its colour ring, red first.
const QColor Background(0xDA, 0xDA, 0xFF);
// keyPressEvent picks entries by position, 5 for blue and 0 for red, so reordering the ring
// changes what B and R paint.
const std::array<QColor, 11> Ring = {
    QColor(0xFF, 0, 0),       QColor(0xFF, 0xC0, 0), QColor(0xFF, 0xFF, 0),
    QColor(0, 0xFF, 0),       QColor(0, 0xFF, 0xFF), QColor(0, 0, 0xFF),
    QColor(0xC0, 0, 0xFF),    QColor(0xFF, 0, 0xFF), QColor(0xFF, 0xFF, 0xFF),
    QColor(0xC0, 0xC0, 0xC0), QColor(0, 0, 0),
};

} // namespace

FloorWindow::FloorWindow()
{
    setWindowFlag(Qt::FramelessWindowHint);
    // Qt no longer clears the background before a paint, so paintEvent has to cover every dirty
    // pixel itself; its fillRect does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without this attribute Qt sends the widget no touch events, and event() would have no
    // fingers to follow.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < CircleCount; ++i) {
        // Circle 0 starts at (128, 108); half of 168 further on, its middle is (212, 192), the
        // point screen_watch.h polls as the first shape. Changing these numbers means changing
        // that point too.
        circles_[i] = QRect((i % 4) * 200 + 128, i * 50 + 108, CircleSize, CircleSize);
        colors_[i] = Ring[i % Ring.size()];
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    setWindowState(Qt::WindowFullScreen);
    // Kept loaded for the life of the program, as the board keeps its voice.
    if (const char* voice = std::getenv("PINDORO_BENCH_FLOOR_VOICE")) {
        // A failed load or a missing symbol leaves speechText_ null, and keys then skip the call.
        if (void* handle = dlopen(voice, RTLD_NOW | RTLD_LOCAL))
            speechText_ = reinterpret_cast<SpeechText>(dlsym(handle, "GOIME_speechText"));
    }
}

void FloorWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Background);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle dragged last lies on top, as the board's dragged shape does.
    const auto paintCircle = [&](int i) {
        // Circles clear of the dirty region are skipped, so dragging one does not redraw those it
        // doesn't touch.
        if (!event->region().intersects(circles_[i]))
            return;
        painter.setPen(colors_[i]);
        painter.setBrush(colors_[i]);
        // The pen is one pixel wide and centred on the outline. The half-pixel inset keeps the
        // stroke inside circles_[i], the rectangle that moveCircle marks; a stroke beyond it would
        // leave traces behind a drag.
        painter.drawEllipse(QRectF(circles_[i]).adjusted(0.5, 0.5, -0.5, -0.5));
    };
    for (int i = 0; i < CircleCount; ++i) {
        if (i != top_)
            paintCircle(i);
    }
    if (top_ >= 0)
        paintCircle(top_);
}

void FloorWindow::paintAll(QColor color)
{
    colors_.fill(color);
    for (const QRect& r : circles_)
        update(r);
}

void FloorWindow::keyPressEvent(QKeyEvent* event)
{
    if (speechText_)
        speechText_("");
    switch (event->key()) {
    case Qt::Key_B:
        paintAll(Ring[5]);
        break;
    case Qt::Key_R:
        paintAll(Ring[0]);
        break;
    case Qt::Key_Space:
        // The first Space paints entry 0, the second entry 1, and the twelfth starts over at 0. B
        // and R leave this count as it is.
        paintAll(Ring[ringTurn_++ % Ring.size()]);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Tests bounding rectangles, so a press in a corner just outside the disc still hits. Where
// rectangles overlap the highest index wins; -1 means bare background.
int FloorWindow::circleAt(QPoint at) const
{
    for (int i = CircleCount - 1; i >= 0; --i) {
        if (circles_[i].contains(at))
            return i;
    }
    return -1;
}

// Marks the rectangle before and after the shift: the old place needs its background back, the new
// one its circle. update() only queues the areas, so several moves handled before the next paint
// share one frame.
void FloorWindow::moveCircle(int i, QPoint by)
{
    QRect& circle = circles_[i];
    update(circle);
    circle.translate(by);
    update(circle);
}

bool FloorWindow::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd)
        return QWidget::event(event);
    for (const QEventPoint& point : static_cast<QTouchEvent*>(event)->points()) {
        const QPoint at = point.position().toPoint();
        switch (point.state()) {
        case QEventPoint::State::Pressed:
            if (const int i = circleAt(at); i >= 0) {
                fingers_[point.id()] = {i, at};
                top_ = i;
                update(circles_[i]);
            }
            break;
        case QEventPoint::State::Updated:
            // A finger that landed on bare background has no entry, and its moves are ignored.
            if (const auto f = fingers_.find(point.id()); f != fingers_.end()) {
                moveCircle(f->second.circle, at - f->second.from);
                // Moving the start along makes each shift cover the last step only: x from 10 to
                // 14 to 17 shifts by 4, then by 3.
                f->second.from = at;
            }
            break;
        case QEventPoint::State::Released:
            fingers_.erase(point.id());
            break;
        default:
            break;
        }
    }
    // Accepting the touch keeps the rest of the sequence coming here and stops Qt from turning it
    // into mouse events, which would move the circle a second time.
    event->accept();
    return true;
}

void FloorWindow::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int i = circleAt(at);
    if (i < 0)
        return;
    dragged_ = i;
    top_ = i;
    dragFrom_ = at;
    // Nothing has moved yet, but the new top_ changes which circle is drawn last.
    update(circles_[i]);
}

void FloorWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (dragged_ < 0)
        return;
    const QPoint at = event->position().toPoint();
    moveCircle(dragged_, at - dragFrom_);
    dragFrom_ = at;
}

void FloorWindow::mouseReleaseEvent(QMouseEvent*)
{
    dragged_ = -1;
}
