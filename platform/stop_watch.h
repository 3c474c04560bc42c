// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Frees the desktop from a board stopped whole while it holds the keyboard
// and the pointer on X (SIGSTOP, a debugger attached): the board's own
// watchdog thread stops with it, and the X server lets no other client end
// the board's grabs. A small process of its own, forked before any thread
// starts, watches the board; once every thread of the board has stood
// stopped for 2 s while the board holds the grabs, it has the X server close
// the board's connection. That ends the grabs at once, and the board when it
// goes on. It ends with the board. Elsewhere (Windows removes a hook that
// stops answering) this does nothing.
class StopWatch
{
public:
    StopWatch();
    ~StopWatch();
    StopWatch(const StopWatch&) = delete;
    StopWatch& operator=(const StopWatch&) = delete;
};

// Tells the watcher, if there is one, that the board now holds the grabs for
// its X window `window`, or, with 0, holds nothing.
void TellStopWatch(uint32_t window);
