// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace govcapi
{

// One line of the library's own in the program's log: standard error (a
// desktop session's log on Linux), and on Windows the debugger's channel as
// well, where a program without a console can be heard.
void LogLine(const std::string& line);

} // namespace govcapi
