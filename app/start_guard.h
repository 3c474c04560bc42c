// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Watches the making of the application object. Where the windowing system
// cannot be reached (no display, or a platform plug-in that cannot start),
// Qt would abort; instead the board says so in one sentence on stderr and
// ends with exit code 1. What Qt says while it starts is held back until
// it has started, then passed on as usual.
class StartGuard
{
public:
    StartGuard();
    ~StartGuard() { Started(); }
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

    // The application object exists: Qt's messages go their usual way again.
    void Started();

private:
    bool watching_ = true;
};

// The sentence said when the board cannot reach a display.
extern const char* const NoDisplaySentence;
