// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace govcapi
{

enum class ShortNames { Used, Unused };

// A narrow path (in the ANSI code page) naming the data folder `folder`, for
// espeak-ng, which opens its files through such paths and holds no longer
// one than 199 bytes: the folder's own name where the code page can spell it
// short enough, else its short (8.3) name; where neither serves, a copy of
// the data in the temporary folder. Empty when there is no data or no path
// serves.
std::string NarrowDataPath(const std::wstring& folder, ShortNames shortNames = ShortNames::Used);

// The folder of the module (DLL or program) holding this code, with a
// trailing backslash.
std::wstring OwnFolder();

} // namespace govcapi
