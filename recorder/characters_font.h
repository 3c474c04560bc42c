// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

// The font of the list's characters: a Traditional Chinese face, sized so
// that its characters stand as tall as a line of `latin`. Drawn at the Latin
// face's size, Chinese looks smaller than the words beside it: its glyphs
// are denser, and a Kai face's brush strokes thin. `latin` where no Chinese
// face is installed.
QFont CharactersFont(const QFont& latin);
