// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// pindoro-shortcuts.exe, started by the board before it turns the
// accessibility shortcuts off:
//   pindoro-shortcuts.exe BOARD DONE STICKY FILTER TOGGLE
// BOARD is the board's process and DONE an event, both handles it
// inherits; the rest are the user's flags. When the board ends without
// setting DONE (it crashed, or was ended from outside), it gives the
// shortcuts back as they were. A process of its own, as nothing inside
// the board outlives the board.
#include "platform/shortcut_keys_system_win.h"

#include <cstdlib>
#include <windows.h>

namespace
{

HANDLE HandleArgument(const char* text)
{
    return reinterpret_cast<HANDLE>(std::strtoull(text, nullptr, 10));
}

unsigned FlagsArgument(const char* text)
{
    return unsigned(std::strtoul(text, nullptr, 10));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    // DONE first: when both are set, the board has given them back itself.
    const HANDLE waited[] = {HandleArgument(argv[2]), HandleArgument(argv[1])};
    const ShortcutKeys::Flags saved{FlagsArgument(argv[3]), FlagsArgument(argv[4]),
                                    FlagsArgument(argv[5])};
    const DWORD which = WaitForMultipleObjects(2, waited, FALSE, INFINITE);
    if (which == WAIT_OBJECT_0)
        return 0;
    if (which != WAIT_OBJECT_0 + 1)
        return 2;
    return RestoreShortcutFlags(saved) ? 0 : 1;
}
