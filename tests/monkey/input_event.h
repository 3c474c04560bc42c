// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <Qt>
#include <string>

// One input event of the monkey stream, as the window system would hand it
// to the board's window. Positions are in the window's own coordinates.
struct InputEvent {
    enum class Kind {
        KeyPress,
        KeyRelease,
        MousePress,
        MouseRelease,
        MouseMove,
        Wheel,
        // The window system forgets the held buttons without a release (a
        // release outside any window of ours): the next move comes without them.
        LoseButtons,
        Deactivate, // another window takes the focus
        Activate,   // the board takes it back
    };

    explicit InputEvent(Kind k) : kind(k) {}

    Kind kind;
    int key = 0;
    quint32 scanCode = 0; // 0 as with synthetic events
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat = false;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons held; // buttons held once this event is delivered
    QPoint pos;
    int wheelDelta = 0;
    int millis = 1; // time since the previous event

    std::string describe() const;
};
