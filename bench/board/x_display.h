// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>

// An X connection that closes itself.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Opens $DISPLAY (or `name`); throws when there is no X server.
DisplayPtr OpenDisplay(const std::string& name = {});

// The colour on screen at (x, y) as 0xRRGGBB, read from the root window, so
// it is what a person would see there.
std::uint32_t ScreenPixel(Display* display, int x, int y);

// Presses and releases (or only presses) the key of `keysym` through XTest.
void TapKey(Display* display, unsigned long keysym);
void PressKey(Display* display, unsigned long keysym);
void ReleaseKey(Display* display, unsigned long keysym);

// Moves the pointer to (x, y) on the screen, and presses or releases button 1.
void MovePointer(Display* display, int x, int y);
void PressButton(Display* display, bool down);

// How the X server repeats a held key: first after `delayMs`, then every `intervalMs`.
void SetKeyRepeat(Display* display, unsigned delayMs, unsigned intervalMs);
