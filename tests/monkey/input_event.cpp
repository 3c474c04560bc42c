// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input_event.h"

#include <QKeySequence>
#include <sstream>

namespace
{

// Writes an input event as one line of text, such as a check's message needs. describe() starts
// with the kind's name and the pause, then adds only what matters to that kind: key data, or
// buttons and position, with the delta for a wheel.
const char* KindName(InputEvent::Kind kind)
{
    switch (kind) {
    case InputEvent::Kind::KeyPress:
        return "key-press";
    case InputEvent::Kind::KeyRelease:
        return "key-release";
    case InputEvent::Kind::MousePress:
        return "mouse-press";
    case InputEvent::Kind::MouseRelease:
        return "mouse-release";
    case InputEvent::Kind::MouseMove:
        return "mouse-move";
    case InputEvent::Kind::Wheel:
        return "wheel";
    case InputEvent::Kind::LoseButtons:
        return "lose-buttons";
    case InputEvent::Kind::Deactivate:
        return "deactivate";
    case InputEvent::Kind::Activate:
        return "activate";
    }
    return "?";
}

} // namespace

std::string InputEvent::describe() const
{
    std::ostringstream out;
    out << KindName(kind) << " +" << millis << "ms";
    switch (kind) {
    case Kind::KeyPress:
    case Kind::KeyRelease:
        // The base stays set on the stream, so it goes back to decimal before the scan code: key
        // 65 with scan code 38 reads "key=0x41 (A) scan=38".
        out << " key=0x" << std::hex << key << std::dec << " ("
            << QKeySequence(key).toString().toStdString() << ") scan=" << scanCode << " mods=0x"
            << std::hex << modifiers.toInt() << std::dec << (autoRepeat ? " auto-repeat" : "");
        break;
    case Kind::MousePress:
    case Kind::MouseRelease:
    case Kind::MouseMove:
    case Kind::Wheel:
        // Held buttons print as a sum of Qt's bits: left 1 and middle 4 give 5.
        out << " button=" << int(button) << " held=" << held.toInt() << " at " << pos.x() << ","
            << pos.y();
        if (kind == Kind::Wheel)
            out << " delta=" << wheelDelta;
        break;
    default:
        break;
    }
    return out.str();
}
