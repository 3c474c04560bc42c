// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// What the shell would see of the keyboard: a low-level keyboard hook,
// started before the board, prints each key that reaches it as
// "down XX" or "up XX" (the virtual-key code in hex), one line each.
// Low-level hooks are called newest first, so a key the board's hook
// keeps never gets here. It also shows a small window of its own at the
// top left, for keys to go to while no board is in front. Prints "ready"
// once the hook is in; runs until it is ended.
#include <windows.h>

#include <cstdio>

namespace
{

LRESULT CALLBACK PrintKey(int code, WPARAM message, LPARAM data)
{
    if (code == HC_ACTION) {
        const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
        std::printf("%s %02lX\n", up ? "up" : "down", key.vkCode);
        std::fflush(stdout);
    }
    return CallNextHookEx(nullptr, code, message, data);
}

} // namespace

int main()
{
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, PrintKey, GetModuleHandleW(nullptr), 0);
    if (!hook)
        return 1;
    WNDCLASSW type{};
    type.lpfnWndProc = DefWindowProcW;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"KeyWatch";
    RegisterClassW(&type);
    // A popup: no window menu for Alt+Space to open.
    HWND window = CreateWindowExW(0, type.lpszClassName, L"key watch", WS_POPUP | WS_VISIBLE, 0, 0,
                                  200, 200, nullptr, nullptr, type.hInstance, nullptr);
    SetForegroundWindow(window);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    UnhookWindowsHookEx(hook);
    return 0;
}
