// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/board_types.h"

#include <QObject>

class SpeechBinding;

// Keeps a slow voice from falling behind the child. Each phrase cuts the one
// before it, so a phrase whose input has more input queued behind it is held
// until that input has been handled: when a later input speaks meanwhile,
// the held phrase would have been cut at once and is never spoken. Otherwise
// a phrase goes to the voice as it comes, stop first, then the text.
class PhraseGate : public QObject
{
    Q_OBJECT
public:
    PhraseGate(const SpeechBinding& voice, QObject* parent = nullptr);

    void Speak(const Text& text);
    // Stops the voice; a held phrase is spoken first, as it would have been.
    void Stop();
    // Forgets a held phrase, which what ends the board cuts anyway.
    void Drop();

private:
    void SpeakHeld();

    const SpeechBinding& voice_;
    Text heldText_;
    bool held_ = false;
    bool released_ = false; // a release is posted behind the queued input
};
