// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/shape.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

// Draws one figure centred in the widget's box and passes mouse events on as signals. The setters
// ask for a repaint only when the value differs. figureRect gives the line along which the middle
// of the outline runs, and paintEvent builds on it, so both must take the same pen width, at least
// 1. The mouse handlers accept each event and report it without asking whether the point lies on
// the figure.
Shape::Shape(QWidget* parent) : QWidget(parent)
{
    // A shape keeps hover moves to itself, so the board under it stays untouched.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void Shape::setKind(TShapeType kind)
{
    if (kind == kind_)
        return;
    kind_ = kind;
    update();
}

void Shape::setBrushColor(TColor color)
{
    if (color == brushColor_)
        return;
    brushColor_ = color;
    update();
}

void Shape::setPenColor(TColor color)
{
    if (color == penColor_)
        return;
    penColor_ = color;
    update();
}

void Shape::setPenWidth(int width)
{
    if (width == penWidth_)
        return;
    penWidth_ = width;
    update();
}

QRectF Shape::figureRect() const
{
    // A width of 0 still draws the thinnest line.
    const qreal pen = std::max(1, penWidth_);
    qreal w = width();
    qreal h = height();
    qreal x = 0;
    qreal y = 0;
    const bool even = kind_ == TShapeType::stSquare || kind_ == TShapeType::stRoundSquare ||
                      kind_ == TShapeType::stCircle;
    // These kinds use the largest centred square: a box of 100 by 60 gives side 60, x 20 and y 0.
    if (even) {
        const qreal side = std::min(w, h);
        x = (w - side) / 2;
        y = (h - side) / 2;
        w = h = side;
    }
    // A stroke spreads half its width to each side of its path. With a box 100 wide and a pen of
    // 4, x is 2 and the width 96, so the outline just reaches the box's edge.
    return QRectF(x + pen / 2, y + pen / 2, w - pen, h - pen);
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ToQColor(penColor_), std::max(1, penWidth_));
    pen.setJoinStyle(Qt::MiterJoin); // square corners stay square
    painter.setPen(pen);
    painter.setBrush(ToQColor(brushColor_));
    const QRectF figure = figureRect();
    switch (kind_) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare: {
        // Filled pixel-exactly: an outline band, then the fill inside it.
        const int line = std::max(1, penWidth_);
        // Takes back the inset of figureRect: x 2 and width 96 with a pen of 4 become 0 and 100
        // again.
        const QRect outer =
            figure.adjusted(-line / 2.0, -line / 2.0, line / 2.0, line / 2.0).toRect();
        painter.fillRect(outer, ToQColor(penColor_));
        // Painted second, over the middle of the pen colour, which leaves a band as wide as the
        // pen.
        painter.fillRect(outer.adjusted(line, line, -line, -line), ToQColor(brushColor_));
        break;
    }
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare: {
        // The corner ellipse spans a quarter of the shorter side.
        const qreal radius = std::min(figure.width(), figure.height()) / 8;
        // A figure of 96 by 56 gets radius 7, so its corner ellipses are 14 across.
        painter.drawRoundedRect(figure, radius, radius);
        break;
    }
    case TShapeType::stEllipse:
    case TShapeType::stCircle:
        painter.drawEllipse(figure);
        break;
    }
}

void Shape::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit mousePressed(event->button(), event->buttons(), event->position().toPoint());
}

void Shape::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    emit mouseMoved(event->buttons(), event->position().toPoint());
}

void Shape::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Qt has already taken the released button out of buttons(), so only button() tells which one
    // went up.
    emit mouseReleased(event->button(), event->buttons(), event->position().toPoint());
}
