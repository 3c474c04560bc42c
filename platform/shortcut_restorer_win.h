// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/shortcut_keys.h"

#include <memory>
#include <string>
#include <windows.h>

// pindoro-shortcuts.exe started to wait on a process: when that process
// ends before Dismiss(), however it ends, the restorer gives the
// accessibility shortcuts of `saved` back.
class ShortcutRestorer
{
public:
    ShortcutRestorer(const std::wstring& program, HANDLE watched, ShortcutKeys::Flags saved);

    bool started() const { return process_ != nullptr; }
    HANDLE process() const { return process_.get(); }

    // The shortcuts are back already: the restorer ends doing nothing.
    void Dismiss();

private:
    struct Closer {
        void operator()(HANDLE handle) const { CloseHandle(handle); }
    };
    using Handle = std::unique_ptr<void, Closer>;

    Handle done_;
    Handle process_;
};
