// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "govcapi/voice_log.h"

#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#endif

namespace govcapi
{

void LogLine(const std::string& line)
{
    const std::string text = "govcapi: " + line + "\n";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
#ifdef _WIN32
    OutputDebugStringA(text.c_str());
#endif
}

} // namespace govcapi
