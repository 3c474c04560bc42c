// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/board_types.h"

#include <QWidget>

// A shape control: a square, rounded square or circle (or their stretched
// forms) drawn in its box with a fill and an outline colour. It is hit
// anywhere inside its box.
class Shape : public QWidget
{
    Q_OBJECT
public:
    explicit Shape(QWidget* parent);

    TShapeType kind() const { return kind_; }
    void setKind(TShapeType kind);
    TColor brushColor() const { return brushColor_; }
    void setBrushColor(TColor color);
    TColor penColor() const { return penColor_; }
    void setPenColor(TColor color);
    int penWidth() const { return penWidth_; }
    void setPenWidth(int width);

    // The outline's bounding rectangle inside the box, as drawn.
    QRectF figureRect() const;

signals:
    // Positions are in this shape's own coordinates.
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos);
    void mouseMoved(Qt::MouseButtons buttons, QPoint pos);
    void mouseReleased(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TShapeType kind_ = TShapeType::stRectangle;
    TColor brushColor_ = 0x00FFFFFF;
    TColor penColor_ = 0x00000000;
    int penWidth_ = 1;
};
