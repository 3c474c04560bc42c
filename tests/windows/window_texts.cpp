// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints what the visible top-level windows of the session show, as UTF-8:
// a line "window <title>" for each, then "  <class> <text>" for each of its
// visible child controls, one line each (line breaks in a text as \n).
// The text of a control comes through WM_GETTEXT, which Windows carries
// across processes, so the setup program's pages can be read from outside.
#include <windows.h>

#include <cstdio>
#include <string>

namespace
{

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    std::string escaped;
    for (char c : out) {
        if (c == '\r')
            continue;
        if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

std::wstring TextOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return {};
    std::wstring text(size_t(length) + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 2000, &got))
        return {};
    text.resize(size_t(got));
    return text;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM)
{
    if (!IsWindowVisible(child))
        return TRUE;
    wchar_t name[128] = {};
    GetClassNameW(child, name, 128);
    std::printf("  %s %s\n", Utf8(name).c_str(), Utf8(TextOf(child)).c_str());
    return TRUE;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM)
{
    if (!IsWindowVisible(window))
        return TRUE;
    std::printf("window %s\n", Utf8(TextOf(window)).c_str());
    EnumChildWindows(window, PrintChild, 0);
    return TRUE;
}

} // namespace

int main()
{
    EnumWindows(PrintWindow, 0);
    std::fflush(stdout);
    return 0;
}
