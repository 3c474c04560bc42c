// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard_log.h"
#include "platform/module_file_win.h"
#include "platform/shortcut_keys_off.h"
#include "platform/shortcut_keys_system_win.h"
#include "platform/shortcut_restorer_win.h"

#include <string>
#include <windows.h>

// The shortcuts are turned off only once pindoro-shortcuts.exe, beside the
// program, waits on the board's process: it gives them back when the board
// ends without doing so itself. Neither ever writes the user's profile, so
// should both be ended, the next session has the user's settings.

namespace
{

std::wstring RestorerPath()
{
    const std::wstring path = ModuleFileName(nullptr);
    if (path.empty())
        return {};
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"pindoro-shortcuts.exe";
}

class ShortcutsOff : public ShortcutKeysOff
{
public:
    ShortcutsOff(ShortcutKeys::Flags saved, std::unique_ptr<ShortcutRestorer> restorer)
        : saved_(saved), restorer_(std::move(restorer))
    {
    }
    ~ShortcutsOff() override
    {
        RestoreShortcutFlags(saved_);
        restorer_->Dismiss();
        qCDebug(keyboardLog, "shortcut keys given back");
    }
    ShortcutsOff(const ShortcutsOff&) = delete;
    ShortcutsOff& operator=(const ShortcutsOff&) = delete;

private:
    ShortcutKeys::Flags saved_;
    std::unique_ptr<ShortcutRestorer> restorer_;
};

} // namespace

std::unique_ptr<ShortcutKeysOff> TurnOffShortcutKeys()
{
    ShortcutKeys::Flags saved;
    if (!ReadShortcutFlags(saved) || ShortcutKeys::Off(saved) == saved)
        return nullptr;
    auto restorer = std::make_unique<ShortcutRestorer>(RestorerPath(), GetCurrentProcess(), saved);
    if (!restorer->started()) {
        qCWarning(keyboardLog, "pindoro-shortcuts.exe did not start: the shortcut keys stay on");
        return nullptr;
    }
    auto off = std::make_unique<ShortcutsOff>(saved, std::move(restorer));
    WriteShortcutFlags(ShortcutKeys::Off(saved));
    qCDebug(keyboardLog, "shortcut keys off");
    return off;
}
