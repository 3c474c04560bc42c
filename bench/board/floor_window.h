// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>
#include <array>
#include <map>

// The floor the board is measured against: a bare frameless window over the
// screen painting ten circles where the board starts its shapes, in the same
// colours on the same background. Keys recolour the circles (B blue, R red,
// Space the next colour) and a circle can be dragged, so that every figure
// of the board has a counterpart doing the least Qt work for the same look;
// on a touch screen every finger drags the circle it lands on.
class FloorWindow : public QWidget
{
public:
    static constexpr int CircleCount = 10;
    static constexpr int CircleSize = 168;

    FloorWindow();

    QRect circleRect(int i) const { return circles_[i]; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintAll(QColor color);
    int circleAt(QPoint at) const;
    void moveCircle(int i, QPoint by);

    // With PINDORO_BENCH_FLOOR_VOICE naming a voice library, every key calls
    // its speech entry first, as the board does, so the time a key takes to
    // reach any program's key handler can be told from the board's own.
    using SpeechText = void (*)(const char*);
    SpeechText speechText_ = nullptr;

    std::array<QRect, CircleCount> circles_;
    std::array<QColor, CircleCount> colors_;
    int ringTurn_ = 0;
    int dragged_ = -1;
    int top_ = -1;
    QPoint dragFrom_;
    struct FingerDrag {
        int circle;
        QPoint from;
    };
    std::map<int, FingerDrag> fingers_; // by touch point
};
