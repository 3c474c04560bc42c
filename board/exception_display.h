// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <exception>

// The text shown for an exception: its message, with a full stop added when
// the message is not empty and ends in a character that sorts after ".".
QString ExceptionText(const QString& message);

// Shows an exception that escaped an event handler or start-up: a modal error
// box captioned with the application title, with an OK button.
void ShowException(const std::exception& error);
void ShowException(const QString& message);
