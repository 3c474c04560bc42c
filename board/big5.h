#pragma once

#include "board/board_types.h"

#include <QString>

// Conversions between Qt's Unicode strings and the board's Big5 texts, done by
// the platform's own converter.
Text ToBig5(const QString& text);
QString FromBig5(const Text& text);
