// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

// Whether nobody but root and the running user can change the file at `path`,
// by the rule ssh and sudo apply to the files they trust: the file and every
// folder on the way to it, through every symbolic link, belong to root or to
// the running user and are writable by no group and no other user.
// Always true on Windows, where the board trusts the folder as it finds it.
bool OnlyOwnerCanChange(const std::string& path);
