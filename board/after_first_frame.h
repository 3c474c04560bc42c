// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

// Runs `then` once, when the top-level `window` has its first frame on the
// screen: after its window's first exposure, queued behind the frame that
// exposure paints and flushes. Work that can wait for it (the window icon,
// taking the keyboard focus) then costs the start-up nothing.
void AfterFirstFrame(QWidget* window, std::function<void()> then);
