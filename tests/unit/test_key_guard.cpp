// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_guard.h"

#include <QTest>

using namespace KeyGuard;

class KeyGuardTest : public QObject
{
    Q_OBJECT
private slots:
    void swallow_data();
    void swallow();
};

namespace
{
constexpr unsigned VkShift = 0x10, VkControl = 0x11, VkAlt = 0x12, VkLeftAlt = 0xA4;
constexpr unsigned VkDelete = 0x2E, VkF1 = 0x70, VkF5 = 0x74, VkReturn = 0x0D, VkLeft = 0x25;
constexpr unsigned VkBrowserSearch = 0xAA, VkMediaPlayPause = 0xB3, VkLaunchMail = 0xB4;
constexpr unsigned VkVolumeMute = 0xAD, VkVolumeUp = 0xAF, VkLaunchApp2 = 0xB7, VkOem1 = 0xBA;
constexpr unsigned VkSleep = 0x5F, VkSnapshot = 0x2C, VkInsert = 0x2D, VkBrowserBack = 0xA6;
constexpr unsigned VkBrowserHome = 0xAC, VkMediaNext = 0xB0, VkLeftShift = 0xA0;
constexpr unsigned VkRightMenu = 0xA5;
} // namespace

void KeyGuardTest::swallow_data()
{
    QTest::addColumn<unsigned>("key");
    QTest::addColumn<unsigned>("modifiers");
    QTest::addColumn<bool>("kept");

    const auto row = [](const char* name, unsigned key, unsigned modifiers, bool kept) {
        QTest::newRow(name) << key << modifiers << kept;
    };
    // The shell's keys, with whatever else is held.
    row("left Windows key", LeftWindows, 0, true);
    row("right Windows key", RightWindows, 0, true);
    row("Ctrl+left Windows key", LeftWindows, Ctrl, true);
    row("Shift+right Windows key", RightWindows, Shift, true);
    row("menu key", Menu, 0, true);
    row("Shift+menu key", Menu, Shift, true);
    row("Windows+R, the Windows key held from before", 'R', Windows, true);
    row("Windows+D", 'D', Windows, true);
    row("Windows+Tab", Tab, Windows, true);
    row("Alt+Tab", Tab, Alt, true);
    row("Alt+Shift+Tab", Tab, Alt | Shift, true);
    row("Ctrl+Alt+Tab", Tab, Alt | Ctrl, true);
    row("Alt+Esc", Escape, Alt, true);
    row("Ctrl+Esc", Escape, Ctrl, true);
    row("Ctrl+Shift+Esc", Escape, Ctrl | Shift, true);
    row("Alt+Space", Space, Alt, true);
    row("Alt+Shift+Space", Space, Alt | Shift, true);
    // Keys that start a program which takes the front.
    row("PrintScreen", VkSnapshot, 0, true);
    row("Alt+PrintScreen", VkSnapshot, Alt, true);
    row("browser back, first of the browser keys", VkBrowserBack, 0, true);
    row("browser search", VkBrowserSearch, 0, true);
    row("browser home, last of the browser keys", VkBrowserHome, 0, true);
    row("next track, first of the media keys", VkMediaNext, 0, true);
    row("play/pause", VkMediaPlayPause, 0, true);
    row("mail", VkLaunchMail, 0, true);
    row("calculator, last of the launch keys", VkLaunchApp2, Shift, true);
    // Their neighbours in the code table, which start nothing.
    row("Insert, below PrintScreen", VkInsert, 0, false);
    row("Delete, above it", VkDelete, 0, false);
    row("right Alt, below the browser keys", VkRightMenu, 0, false);
    row("left Shift", VkLeftShift, 0, false);
    row("volume mute, just past the browser keys", VkVolumeMute, 0, false);
    row("volume up, just before the media keys", VkVolumeUp, 0, false);
    row("the ;: key, past the launch keys", VkOem1, 0, false);
    row("sleep, left to the system", VkSleep, 0, false);
    // The ways out and in: Alt+F4 quits, Ctrl+Space switches the input method.
    row("Alt+F4", F4, Alt, false);
    row("Ctrl+Space", Space, Ctrl, false);
    row("Ctrl+Shift+Space", Space, Ctrl | Shift, false);
    // The same keys without the modifier that makes them the shell's.
    row("Tab", Tab, 0, false);
    row("Shift+Tab", Tab, Shift, false);
    row("Ctrl+Tab", Tab, Ctrl, false);
    row("Esc", Escape, 0, false);
    row("Shift+Esc", Escape, Shift, false);
    row("Space", Space, 0, false);
    row("Shift+Space", Space, Shift, false);
    // The modifiers alone, pressed first in every combination above.
    row("Alt", VkAlt, 0, false);
    row("left Alt with Ctrl held", VkLeftAlt, Ctrl, false);
    row("Ctrl", VkControl, 0, false);
    row("Shift with Alt held", VkShift, Alt, false);
    // The board's own keys, with any modifier: it ignores modifiers.
    row("3", '3', 0, false);
    row("Alt+R", 'R', Alt, false);
    row("Ctrl+Shift+B", 'B', Ctrl | Shift, false);
    row("F1", VkF1, 0, false);
    row("Alt+F5", VkF5, Alt, false);
    row("Enter", VkReturn, 0, false);
    row("Alt+left arrow", VkLeft, Alt, false);
    // Left to the system, which no program can catch.
    row("Ctrl+Alt+Delete", VkDelete, Ctrl | Alt, false);
}

void KeyGuardTest::swallow()
{
    QFETCH(unsigned, key);
    QFETCH(unsigned, modifiers);
    QFETCH(bool, kept);
    QCOMPARE(Swallow(key, modifiers), kept);
}

// The table is usable where the hook is compiled, with no code run at start.
static_assert(Swallow(Tab, Alt) && !Swallow(Space, Ctrl));

QTEST_GUILESS_MAIN(KeyGuardTest)
#include "test_key_guard.moc"
