// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "x_display.h"

#include <chrono>
#include <cstdint>
#include <functional>

using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC, as the stamp voice uses

// Where the board and the floor show known colours once their first frame is
// up: bare background, and the middle of the first shape (red at start).
constexpr int BackgroundX = 50;
constexpr int BackgroundY = 50;
constexpr int FirstShapeX = 212;
constexpr int FirstShapeY = 192;
constexpr std::uint32_t BackgroundRgb = 0xDADAFF;
constexpr std::uint32_t RedRgb = 0xFF0000;
constexpr std::uint32_t BlueRgb = 0x0000FF;

struct FirstFrame {
    Clock::time_point mapped;
    Clock::time_point painted;
};

// Waits for a top-level window to map, then polls the screen until the first
// frame shows. Call SelectRootMaps before starting the program.
void SelectRootMaps(Display* display);
// Throws when `running` turns false first: the program died before showing.
FirstFrame WaitFirstFrame(Display* display, Clock::duration timeout,
                          const std::function<bool()>& running);

// Polls the first shape's middle until it shows `rgb`; the time it did, or
// nothing by `timeout`.
bool WaitShapeColour(Display* display, std::uint32_t rgb, Clock::duration timeout,
                     Clock::time_point& seen);

// The same at any point of the screen.
bool WaitColourAt(Display* display, int x, int y, std::uint32_t rgb, Clock::duration timeout,
                  Clock::time_point& seen);

// Waits until the previous program's window is gone from the screen.
void WaitScreenCleared(Display* display);

double Ms(Clock::duration d);
