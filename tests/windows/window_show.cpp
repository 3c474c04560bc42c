// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Another program's hand on the board's window, as a parent's tool or a
// game launcher would lay it:
//   window_show.exe minimise [TITLE]   ShowWindow(SW_SHOWMINNOACTIVE) on it
//   window_show.exe hide [TITLE]       ShowWindow(SW_HIDE)
//   window_show.exe state [TITLE]      prints "iconic N foreground N rect L T R B"
// The window is the visible or minimised top-level window titled TITLE
// ("Pindoro", the board's, if none is given) that is no tool window (the
// covers of other monitors are). Exits with 1 when there is none.
#include <windows.h>

#include <cstdio>
#include <string>

namespace
{

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK Find(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<Search*>(data);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    const bool tool = GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW;
    if (IsWindowVisible(window) && !tool && search.title == title) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2 || argc > 3)
        return 1;
    Search search{argc == 3 ? argv[2] : L"Pindoro"};
    EnumWindows(Find, reinterpret_cast<LPARAM>(&search));
    const HWND board = search.found;
    if (!board)
        return 1;
    const std::wstring command = argv[1];
    if (command == L"minimise" || command == L"hide") {
        ShowWindow(board, command == L"hide" ? SW_HIDE : SW_SHOWMINNOACTIVE);
        return 0;
    }
    RECT r{};
    GetWindowRect(board, &r);
    std::printf("iconic %d foreground %d rect %ld %ld %ld %ld\n", IsIconic(board) ? 1 : 0,
                GetForegroundWindow() == board ? 1 : 0, r.left, r.top, r.right, r.bottom);
    std::fflush(stdout);
    return 0;
}
