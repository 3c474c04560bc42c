// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_commands.h"

#include <QByteArray>
#include <windows.h>

namespace
{

// The window has no system menu; these commands still come from the
// keyboard (Alt+Space, Alt, F10), from the shell and from other programs.
// Restore stays: it brings back a board minimised some other way.
constexpr UINT Ignored[] = {SC_MOVE,      SC_SIZE,     SC_MINIMIZE,   SC_MAXIMIZE,  SC_KEYMENU,
                            SC_MOUSEMENU, SC_TASKLIST, SC_NEXTWINDOW, SC_PREVWINDOW};

bool IsIgnored(WPARAM command)
{
    const UINT which = UINT(command) & 0xFFF0; // the low four bits are the system's own
    for (UINT ignored : Ignored) {
        if (which == ignored)
            return true;
    }
    return false;
}

// Set on a window once it has been shown and not minimised.
constexpr wchar_t UpProperty[] = L"Pindoro.WasUp";

} // namespace

bool IgnoreWindowCommand(const QByteArray&, void* message, qintptr* result)
{
    const MSG& msg = *static_cast<const MSG*>(message);
    // Alt+Space: Qt opens the window menu itself, without asking the system.
    const bool altSpace =
        (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR || msg.message == WM_SYSKEYUP) &&
        msg.wParam == VK_SPACE;
    if (altSpace || (msg.message == WM_SYSCOMMAND && IsIgnored(msg.wParam))) {
        *result = 0;
        return true;
    }
    return false;
}

void UndoOutsideMinimise(const QByteArray&, void* message)
{
    const MSG& msg = *static_cast<const MSG*>(message);
    switch (msg.message) {
    case WM_WINDOWPOSCHANGED:
        if (IsWindowVisible(msg.hwnd) && !IsIconic(msg.hwnd))
            SetPropW(msg.hwnd, UpProperty, msg.hwnd);
        break;
    case WM_SIZE:
        // Posted: the minimise ends first, and the toolkit follows both.
        if (msg.wParam == SIZE_MINIMIZED && GetPropW(msg.hwnd, UpProperty))
            PostMessageW(msg.hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        break;
    case WM_NCDESTROY:
        RemovePropW(msg.hwnd, UpProperty);
        break;
    default:
        break;
    }
}
