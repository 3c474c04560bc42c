// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether whoever started the program asked for it minimised and not
// activated, as a shortcut set to run minimised or `start /min` does on
// Windows. Never elsewhere.
bool StartRequestedMinimised();
