// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard_grip.h"

#include "platform/key_guard.h"

#include <QWidget>
#include <windows.h>

// A low-level keyboard hook sees each key before the shell does. The system
// calls it on the thread that installed it, through that thread's message
// loop, and drops it when the thread stops answering or ends: a frozen or
// killed board keeps no key.

namespace
{

HWND heldWindow = nullptr; // the one window whose keys the hook keeps

bool Down(int key)
{
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

unsigned Modifiers(const KBDLLHOOKSTRUCT& key)
{
    unsigned modifiers = 0;
    if ((key.flags & LLKHF_ALTDOWN) || Down(VK_MENU))
        modifiers |= KeyGuard::Alt;
    if (Down(VK_CONTROL))
        modifiers |= KeyGuard::Ctrl;
    if (Down(VK_SHIFT))
        modifiers |= KeyGuard::Shift;
    if (Down(VK_LWIN) || Down(VK_RWIN))
        modifiers |= KeyGuard::Windows;
    return modifiers;
}

LRESULT CALLBACK KeepKeys(int code, WPARAM message, LPARAM data)
{
    if (code == HC_ACTION && heldWindow && GetForegroundWindow() == heldWindow) {
        const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        if (KeyGuard::Swallow(key.vkCode, Modifiers(key)))
            return 1;
    }
    return CallNextHookEx(nullptr, code, message, data);
}

class KeyboardHook : public KeyboardGrip
{
public:
    KeyboardHook(HHOOK hook, HWND window) : hook_(hook) { heldWindow = window; }
    ~KeyboardHook() override
    {
        heldWindow = nullptr;
        UnhookWindowsHookEx(hook_);
    }
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;

private:
    HHOOK hook_;
};

} // namespace

bool KeyboardCanBeHeld()
{
    return true;
}

std::unique_ptr<KeyboardGrip> GripKeyboard(QWidget* window)
{
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, KeepKeys, GetModuleHandleW(nullptr), 0);
    if (!hook)
        return nullptr;
    return std::make_unique<KeyboardHook>(hook, reinterpret_cast<HWND>(window->winId()));
}
