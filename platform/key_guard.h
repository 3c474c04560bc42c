// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// Which key presses the board keeps from the desktop while it is in front:
// the ones that open the shell's menus, switch to other programs or start
// one (a screenshot tool, a browser, mail, a calculator, a player). The
// decision is the same for a key's press and its release, so that the shell
// never sees half of a combination.
namespace KeyGuard
{

// Windows' virtual-key codes of the keys concerned.
constexpr unsigned Tab = 0x09;
constexpr unsigned Escape = 0x1B;
constexpr unsigned Space = 0x20;
constexpr unsigned F4 = 0x73;
constexpr unsigned LeftWindows = 0x5B;
constexpr unsigned RightWindows = 0x5C;
constexpr unsigned Menu = 0x5D; // the application key
constexpr unsigned PrintScreen = 0x2C;
// The keyboard's own keys for the shell's commands (Windows turns them into
// app commands): browser back to home, the media keys and the launch keys
// (mail, media player, computer, calculator). The volume keys, between them,
// stay the desktop's: they bring no window to the front.
constexpr unsigned BrowserBack = 0xA6;
constexpr unsigned BrowserHome = 0xAC;
constexpr unsigned MediaNextTrack = 0xB0;
constexpr unsigned LaunchApp2 = 0xB7;
constexpr unsigned AnyKey = 0;

// Modifiers held with the key, as a set of these bits.
enum Modifier : unsigned { Alt = 1, Ctrl = 2, Shift = 4, Windows = 8 };

struct Rule {
    unsigned key;      // AnyKey for every key
    unsigned anyOf;    // the key is kept when one of these is held; 0: always
    unsigned last = 0; // when set, every key from `key` to this one
};

// Ctrl+Space (the input method's switch) and Alt+F4 (the way out) are in no row.
constexpr std::array<Rule, 11> Kept = {{
    {LeftWindows, 0},
    {RightWindows, 0},
    {Menu, 0},
    {PrintScreen, 0},                // and Alt+PrintScreen
    {BrowserBack, 0, BrowserHome},   // back, forward, refresh, stop, search, favourites, home
    {MediaNextTrack, 0, LaunchApp2}, // next, previous, stop, play, mail, media, two launch keys
    {AnyKey, Windows},               // a Windows key held since before the board came to the front
    {Tab, Alt},                      // Alt+Tab, Alt+Shift+Tab, Ctrl+Alt+Tab
    {Escape, Alt},                   // Alt+Esc
    {Escape, Ctrl},                  // Ctrl+Esc, Ctrl+Shift+Esc
    {Space, Alt},                    // Alt+Space: the window menu
}};

// Whether the key `key` (a virtual-key code) pressed or released with
// `modifiers` held is kept from the desktop.
constexpr bool Swallow(unsigned key, unsigned modifiers)
{
    for (const Rule& rule : Kept) {
        const bool which = rule.key == AnyKey || rule.key == key ||
                           (rule.last != 0 && rule.key <= key && key <= rule.last);
        if (which && (rule.anyOf == 0 || (modifiers & rule.anyOf) != 0))
            return true;
    }
    return false;
}

} // namespace KeyGuard
