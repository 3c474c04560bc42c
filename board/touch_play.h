// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "board/touch_finger.h"

#include <QObject>
#include <QPointer>
#include <vector>

class Panel;
class QEventPoint;
class QInputDevice;
class QTouchEvent;
class QWidget;
class QWindow;
class Shape;
class TForm1;

// The board on a touch screen: up to ten fingers at once, each dragging the
// play shape it landed on as the mouse drags one; a tap or a long press on
// a shape recolours it as a right-click does; a touch on or near an edge
// opens that panel, and the finger lifting on one of its items chooses it.
// It takes the touch events of the board's window before any widget sees
// them, and drops the mouse events Qt or the system makes from the same
// touches, so that none of them acts twice.
class TouchPlay : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxFingers = 10;

    explicit TouchPlay(TForm1* board);

    // Takes `window`'s touch events, and the mouse events made of them.
    void Watch(QWindow* window);

    // Whether a finger drags `shape`, so that the mouse leaves it alone.
    bool Drags(const Shape* shape) const;
    // Whether a finger landed on `edge` and is still down, so that it stays open.
    bool HoldsOpen(const Panel* edge) const;
    int FingerCount() const { return int(fingers_.size()); }
    // Every finger let go without acting, as when the window is lost.
    void LetGo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Touch(QTouchEvent& event);
    void Land(const QEventPoint& point);
    void Slide(Finger& finger, QPointF at);
    void Lift(Finger& finger, QPointF at);
    void Recolour(Finger& finger);
    void ChooseAt(const Panel* edge, QPointF at);
    // The edge panel `widget` lies on, if any.
    Panel* EdgeOf(const QWidget* widget) const;
    Panel* EdgePanel(QPointF at, QSizeF diameters) const;
    void Open(Panel* edge);
    bool Held(const Shape* shape) const;
    void Forget(Finger& finger);
    Finger* Find(int id);

    TForm1* board_;
    QPointer<QWindow> window_;
    std::vector<Finger> fingers_;
};
