// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "govcapi/voice_log.h"

#include <cstdio>
#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace govcapi
{

void LogLine(const std::string& line)
{
    const std::string text = "govcapi: " + line + "\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
#ifdef _WIN32
    // The line is UTF-8 (a recording's file name may be Chinese).
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (size > 0) {
        std::vector<wchar_t> wide(static_cast<std::size_t>(size));
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
        OutputDebugStringW(wide.data());
    }
#endif
}

} // namespace govcapi
