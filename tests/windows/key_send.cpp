// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Presses and releases keys through SendInput, for the keys that Wine's X
// keyboard gives no virtual-key code of their own (the launch keys, the
// browser's home): key_send.exe VK..., each a virtual-key code in hex.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        INPUT keys[2] = {};
        for (INPUT& key : keys) {
            key.type = INPUT_KEYBOARD;
            key.ki.wVk = WORD(std::strtoul(argv[i], nullptr, 16));
        }
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        if (SendInput(2, keys, sizeof(INPUT)) != 2)
            return 1;
        Sleep(50);
    }
    return 0;
}
