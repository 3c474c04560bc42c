// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/monitor_pixels.h"

#include <QByteArray>
#include <cstdlib>
#include <windows.h>

namespace
{

// The furthest Qt's rounding takes a window's device size from the one it
// meant: under one logical pixel, in the window's own scale.
int Spare(HWND window)
{
    const UINT dpi = GetDpiForWindow(window);
    return int((dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI) + USER_DEFAULT_SCREEN_DPI - 1) /
           USER_DEFAULT_SCREEN_DPI;
}

bool NearlyCovers(const RECT& window, const RECT& monitor, int spare)
{
    const auto within = [spare](LONG a, LONG b) { return std::abs(a - b) <= spare; };
    return window.left == monitor.left && window.top == monitor.top &&
           within(window.right, monitor.right) && within(window.bottom, monitor.bottom);
}

// Where a WM_WINDOWPOSCHANGING's window is going: what the flags keep is
// where it is.
RECT Proposed(HWND window, const WINDOWPOS& pos)
{
    RECT now{};
    GetWindowRect(window, &now);
    RECT to = now;
    if (!(pos.flags & SWP_NOMOVE))
        OffsetRect(&to, pos.x - now.left, pos.y - now.top);
    if (!(pos.flags & SWP_NOSIZE)) {
        to.right = to.left + pos.cx;
        to.bottom = to.top + pos.cy;
    }
    return to;
}

} // namespace

void CoverMonitorPixels(const QByteArray&, void* message)
{
    const MSG& msg = *static_cast<const MSG*>(message);
    if (msg.message != WM_WINDOWPOSCHANGING || IsIconic(msg.hwnd))
        return;
    auto& pos = *reinterpret_cast<WINDOWPOS*>(msg.lParam);
    if ((pos.flags & SWP_NOMOVE) && (pos.flags & SWP_NOSIZE))
        return;
    const RECT to = Proposed(msg.hwnd, pos);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR on = MonitorFromPoint(POINT{to.left, to.top}, MONITOR_DEFAULTTONULL);
    if (!on || !GetMonitorInfoW(on, &monitor) || EqualRect(&to, &monitor.rcMonitor) ||
        !NearlyCovers(to, monitor.rcMonitor, Spare(msg.hwnd)))
        return;
    const RECT& whole = monitor.rcMonitor;
    pos.x = whole.left;
    pos.y = whole.top;
    pos.cx = whole.right - whole.left;
    pos.cy = whole.bottom - whole.top;
    pos.flags &= ~UINT(SWP_NOMOVE | SWP_NOSIZE);
}
