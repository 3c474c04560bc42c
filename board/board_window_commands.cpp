// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_form.h"

#include "platform/monitor_pixels.h"
#include "platform/window_backdrop.h"
#include "platform/window_commands.h"

// The system's commands to move, size or minimise the window reach it here,
// sent to its window procedure, before the toolkit acts on them; so does a
// minimise by another program, which is undone as a move is. A place that
// Qt's rounding leaves short of the monitor's edge becomes the monitor's,
// and what Qt does not draw of it gets the backdrop's colour.
bool TForm1::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    CoverMonitorPixels(eventType, message);
    PaintWindowBackdrop(eventType, message);
    UndoOutsideMinimise(eventType, message);
    return IgnoreWindowCommand(eventType, message, result) ||
           QWidget::nativeEvent(eventType, message, result);
}
