// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "input_event.h"
#include "key_table.h"

#include <QRect>
#include <deque>
#include <functional>
#include <random>
#include <vector>

// A seeded random stream of a toddler's input: key taps under every
// modifier, auto-repeat runs, presses, releases and double clicks of all
// three buttons, hovers over the edges, drags that leave the screen, lost
// buttons and lost focus. The same seed and the same board give the same
// stream.
class InputStream
{
public:
    // `targets` gives, when asked, the rectangles worth aiming at (every
    // panel, button, swatch and shape) in window coordinates; `window` is the
    // window's own rectangle.
    InputStream(quint64 seed, QRect window, std::function<std::vector<QRect>()> targets);

    InputEvent next();
    // Releases of every button still held, for a clean end.
    std::vector<InputEvent> releaseAll(QPoint at);

    // Times the whole table of key strokes has been gone through.
    int keyTableRounds() const { return keyRounds_; }
    std::size_t keyTableSize() const { return strokes_.size(); }

private:
    int chance(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    int between(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    int pause();
    QPoint anywhere();
    QPoint offBoard();
    QPoint edge();
    QPoint onTarget();
    QPoint somewhere();
    KeyStroke nextStroke();
    Qt::MouseButton anyButton();

    void queueKeyTap();
    void queueRepeatRun();
    void queuePress(Qt::MouseButton button, QPoint at);
    void queueRelease(Qt::MouseButton button, QPoint at);
    void queueMove(QPoint at);
    void queueDoubleClick(Qt::MouseButton button, QPoint at);
    void queueDrag();
    void queueHover();
    void queueFocusLoss();
    void queueWheel();
    void queueAction();

    std::mt19937_64 random_;
    QRect window_;
    std::function<std::vector<QRect>()> targets_;
    std::vector<KeyStroke> strokes_;
    std::size_t strokeIndex_ = 0;
    int keyRounds_ = 0;
    Qt::MouseButtons held_;
    QPoint pointer_;
    std::deque<InputEvent> queue_;
};
