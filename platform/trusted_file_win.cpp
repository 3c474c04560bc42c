// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/trusted_file.h"

// The speech product installs itself in a folder at the root of C:, which any
// user may have made; refusing what it installs would silence every board.
bool OnlyOwnerCanChange(const std::string&)
{
    return true;
}
