// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Windows' keyboard shortcuts of its accessibility features: Shift pressed
// five times (Sticky Keys), right Shift held eight seconds (Filter Keys),
// Num Lock held five seconds (Toggle Keys). Each opens a dialog that takes
// the front, so the board turns them off while it runs, and gives them back
// as the user had them when it ends. The flag bits are the same in the
// system's STICKYKEYS, FILTERKEYS and TOGGLEKEYS.
namespace ShortcutKeys
{

constexpr unsigned FeatureOn = 0x1;      // *_STICKYKEYSON, *_FILTERKEYSON, *_TOGGLEKEYSON
constexpr unsigned Shortcut = 0x4 | 0x8; // *_HOTKEYACTIVE and *_CONFIRMHOTKEY

// The three features' flags, in that order.
struct Flags {
    unsigned sticky = 0, filter = 0, toggle = 0;
    friend constexpr bool operator==(Flags a, Flags b)
    {
        return a.sticky == b.sticky && a.filter == b.filter && a.toggle == b.toggle;
    }
    friend constexpr bool operator!=(Flags a, Flags b) { return !(a == b); }
};

// One feature's flags with its shortcut off. A feature the user has on
// keeps its shortcut, which is then the way to turn it off.
constexpr unsigned Off(unsigned flags)
{
    return (flags & FeatureOn) ? flags : flags & ~Shortcut;
}

constexpr Flags Off(Flags flags)
{
    return {Off(flags.sticky), Off(flags.filter), Off(flags.toggle)};
}

// The flags the system has now with the shortcut bits as they were saved:
// whatever else changed meanwhile stays changed.
constexpr unsigned Restored(unsigned now, unsigned saved)
{
    return (now & ~Shortcut) | (saved & Shortcut);
}

constexpr Flags Restored(Flags now, Flags saved)
{
    return {Restored(now.sticky, saved.sticky), Restored(now.filter, saved.filter),
            Restored(now.toggle, saved.toggle)};
}

} // namespace ShortcutKeys
