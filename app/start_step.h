// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The steps of the board program's start-up that an exception may escape.
enum class StartStep {
    Initialised, // the application object is made
    Titled,      // the application has its title
    FormCreated, // the board window is made, before it is shown
};

// Called as start-up passes each step. The program's own does nothing
// (start_step.cpp); a test build of the program gives one of its own that
// throws, to see a failed start-up handled.
void PassStartStep(StartStep step);
