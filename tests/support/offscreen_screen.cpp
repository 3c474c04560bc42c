// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstdlib>

// A test program started by hand, with no platform named, gets the screen
// that ctest gives it: Qt's offscreen platform on the 1024x768 screen of
// PINDORO_TEST_SCREEN (Qt's own 800x600 is smaller than the board's layout).
// It runs before main, so before any QApplication reads the variable.
namespace
{

bool UseTestScreen()
{
    return setenv("QT_QPA_PLATFORM", "offscreen:configfile=" PINDORO_TEST_SCREEN, 0) == 0;
}

const bool TestScreen = UseTestScreen();

} // namespace
