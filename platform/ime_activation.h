// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/input_method.h"

#include <QByteArray>

// Scans the installed input methods in order (their count read afresh before
// each test) for the first whose name holds `needle` anywhere, byte by byte;
// makes it the window's, open, and returns its name. Returns an empty name
// and changes nothing when none matches.
QByteArray ActivateInputMethod(InputMethods& methods, QWidget* window, const QByteArray& needle);
