// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shortcut_keys_system_win.h"

#include <windows.h>

namespace
{

// One feature's structure, read and written whole: the system takes the
// timings of Filter Keys along with its flags.
template <typename Feature> bool Read(UINT get, Feature& feature)
{
    feature = Feature{};
    feature.cbSize = sizeof feature;
    return SystemParametersInfoW(get, sizeof feature, &feature, 0) != 0;
}

template <typename Feature> bool Write(UINT get, UINT set, unsigned flags)
{
    Feature feature;
    if (!Read(get, feature))
        return false;
    if (feature.dwFlags == flags)
        return true;
    feature.dwFlags = flags;
    return SystemParametersInfoW(set, sizeof feature, &feature, 0) != 0; // no SPIF_UPDATEINIFILE
}

} // namespace

bool ReadShortcutFlags(ShortcutKeys::Flags& flags)
{
    STICKYKEYS sticky;
    FILTERKEYS filter;
    TOGGLEKEYS toggle;
    if (!Read(SPI_GETSTICKYKEYS, sticky) || !Read(SPI_GETFILTERKEYS, filter) ||
        !Read(SPI_GETTOGGLEKEYS, toggle))
        return false;
    flags = {unsigned(sticky.dwFlags), unsigned(filter.dwFlags), unsigned(toggle.dwFlags)};
    return true;
}

bool WriteShortcutFlags(ShortcutKeys::Flags flags)
{
    // Each one tried, whether or not the one before took.
    const bool sticky = Write<STICKYKEYS>(SPI_GETSTICKYKEYS, SPI_SETSTICKYKEYS, flags.sticky);
    const bool filter = Write<FILTERKEYS>(SPI_GETFILTERKEYS, SPI_SETFILTERKEYS, flags.filter);
    const bool toggle = Write<TOGGLEKEYS>(SPI_GETTOGGLEKEYS, SPI_SETTOGGLEKEYS, flags.toggle);
    return sticky && filter && toggle;
}

bool RestoreShortcutFlags(ShortcutKeys::Flags saved)
{
    ShortcutKeys::Flags now;
    return ReadShortcutFlags(now) && WriteShortcutFlags(ShortcutKeys::Restored(now, saved));
}
