// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screen_watch.h"

#include <stdexcept>
#include <thread>

namespace
{

// Between two looks at the screen: short against a frame, long enough not to
// keep a core busy from under the program being measured.
constexpr auto PollGap = std::chrono::microseconds(100);

} // namespace

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void SelectRootMaps(Display* display)
{
    // On the root window this mask reports the mapping of its direct children, the top-level
    // windows.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True); // drop what came before
}

// Works in two stages: it notes the first MapNotify, then polls two pixels. Both times are taken
// when the change is noticed here, so they can trail it by a poll gap or more.
FirstFrame WaitFirstFrame(Display* display, Clock::duration timeout,
                          const std::function<bool()>& running)
{
    const auto deadline = Clock::now() + timeout;
    FirstFrame frame;
    bool mapped = false;
    while (Clock::now() < deadline) {
        // XNextEvent blocks on an empty queue, hence the XPending check. Later maps are drained
        // too but do not move the noted time.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !mapped) {
                frame.mapped = Clock::now();
                mapped = true;
            }
        }
        // Background alone is not enough, as it says nothing about the circles; the red middle
        // must show as well.
        if (mapped && ScreenPixel(display, BackgroundX, BackgroundY) == BackgroundRgb &&
            ScreenPixel(display, FirstShapeX, FirstShapeY) == RedRgb) {
            frame.painted = Clock::now();
            return frame;
        }
        if (!running())
            throw std::runtime_error("the program ended before its first frame");
        std::this_thread::sleep_for(PollGap);
    }
    throw std::runtime_error("no first frame on screen in time");
}

// `seen` is written only on success, right after the matching look; on a timeout it keeps its old
// value.
bool WaitColourAt(Display* display, int x, int y, std::uint32_t rgb, Clock::duration timeout,
                  Clock::time_point& seen)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (ScreenPixel(display, x, y) == rgb) {
            seen = Clock::now();
            return true;
        }
        std::this_thread::sleep_for(PollGap);
    }
    return false;
}

bool WaitShapeColour(Display* display, std::uint32_t rgb, Clock::duration timeout,
                     Clock::time_point& seen)
{
    return WaitColourAt(display, FirstShapeX, FirstShapeY, rgb, timeout, seen);
}

void WaitScreenCleared(Display* display)
{
    // Looks 500 times, 10 ms apart, for about five seconds. One pixel decides, so whatever lies
    // behind the window must differ there from BackgroundRgb, or this throws.
    for (int i = 0; i < 500; ++i) {
        if (ScreenPixel(display, BackgroundX, BackgroundY) != BackgroundRgb)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the last window stayed on screen");
}
