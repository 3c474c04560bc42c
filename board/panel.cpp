// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/panel.h"

#include "big5/big5_qt.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>

// Paints a flat box with an edge and a caption, and turns raw mouse events into clicks. The
// setters store a value and ask for a repaint, which later draws from what is stored. A left press
// arms leftPressed_, and the next left release reads and clears it to decide whether there was a
// click. Left presses also go into a history of two, which tells a double click on this panel from
// quick presses on two neighbours.
Panel::Panel(QWidget* parent) : QWidget(parent)
{
    // Hover moves must stop here: a panel never hands them on to the board.
    setMouseTracking(true);
    // Qt then clears no background first, so paintEvent has to fill the whole panel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void Panel::setColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void Panel::setCaption(const Text& caption)
{
    caption_ = caption;
    captionText_ = FromBig5(caption);
    update();
}

void Panel::alignTop(QWidget* child)
{
    // A child already in the column is not added again; the call then only sorts and lays out
    // anew.
    if (std::find(topColumn_.begin(), topColumn_.end(), child) == topColumn_.end())
        topColumn_.push_back(child);
    // Children with equal tops keep the order they were added in. Those already laid out start at
    // 1 or lower down, so a new child still at y 0 goes above them.
    std::stable_sort(topColumn_.begin(), topColumn_.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    layOutTopColumn();
}

void Panel::layOutTopColumn()
{
    const QRect inside = innerRect();
    int top = inside.top();
    for (QWidget* child : topColumn_) {
        // A panel 1 pixel wide has an inside of width -1, hence the lower limit of 0.
        child->setGeometry(inside.left(), top, std::max(0, inside.width()), child->height());
        top += child->height();
    }
}

void Panel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutTopColumn();
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));

    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.setPen(ToQColor(EdgeLight));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    // Drawn after the light lines, so the top right and bottom left corners come out dark.
    painter.setPen(ToQColor(EdgeDark));
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);

    if (captionText_.isEmpty() || innerRect().isEmpty())
        return;
    // Cuts a caption that is too long at the edge lines instead of drawing over them.
    painter.setClipRect(innerRect());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(innerRect(), Qt::AlignCenter | Qt::TextSingleLine, captionText_);
}

void Panel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        noteLeftPress(*event);
        leftPressed_ = true;
    }
    event->accept();
}

// Qt hands a widget the second press of a double click only as this event.
// On the panel that got the first press it starts no click of its own; a
// quick press on a neighbour, which Qt also calls a double click, is a press
// like any other.
void Panel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Must come before followsOwnPress(), which compares the press noted here with the one
        // before it.
        noteLeftPress(*event);
        leftPressed_ = !followsOwnPress();
    }
    event->accept();
}

void Panel::noteLeftPress(const QMouseEvent& event)
{
    leftPressBefore_ = lastLeftPress_;
    lastLeftPress_ = Press{event.timestamp(), event.globalPosition()};
}

bool Panel::followsOwnPress() const
{
    if (!lastLeftPress_ || !leftPressBefore_)
        return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF apart = lastLeftPress_->at - leftPressBefore_->at;
    const qreal distance = hints->mouseDoubleClickDistance();
    // With limits of 400 ms and 5 pixels, presses 300 ms and 5 pixels apart belong together; 400
    // ms or 6 pixels on either axis is too much.
    return lastLeftPress_->time - leftPressBefore_->time <
               quint64(hints->mouseDoubleClickInterval()) &&
           qAbs(apart.x()) <= distance && qAbs(apart.y()) <= distance;
}

void Panel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = leftPressed_ && rect().contains(event->position().toPoint());
    // Cleared before the signal, so a slot finds no press pending, and a release outside the panel
    // also uses the press up.
    leftPressed_ = false;
    if (click)
        emit clicked();
}

void Panel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    emit mouseMoved();
}
