// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/phrase_gate.h"

#include "voice/speech_binding.h"

#include <QMetaObject>
#include <qpa/qwindowsysteminterface_p.h>

namespace
{

// A key, button or touch the platform has read but not yet handed to the
// board. Qt hands on all of its queue in one pass before it delivers posted
// events again.
bool InputQueued()
{
    using Queue = QWindowSystemInterfacePrivate;
    for (const Queue::EventType type : {Queue::Key, Queue::Mouse, Queue::Touch}) {
        if (Queue::peekWindowSystemEvent(type))
            return true;
    }
    return false;
}

} // namespace

PhraseGate::PhraseGate(const SpeechBinding& voice, QObject* parent) : QObject(parent), voice_(voice)
{
}

void PhraseGate::Speak(const Text& text)
{
    if (!voice_.present())
        return;
    if (!InputQueued()) {
        held_ = false;
        voice_.Speak(text);
        return;
    }
    heldText_ = text;
    held_ = true;
    if (released_)
        return;
    released_ = true;
    // Posted, so it runs once the queued input has all been handled.
    QMetaObject::invokeMethod(
        this,
        [this] {
            released_ = false;
            SpeakHeld();
        },
        Qt::QueuedConnection);
}

void PhraseGate::Stop()
{
    SpeakHeld();
    voice_.Stop();
}

void PhraseGate::Drop()
{
    held_ = false;
}

void PhraseGate::SpeakHeld()
{
    if (!held_)
        return;
    held_ = false;
    voice_.Speak(heldText_);
}
