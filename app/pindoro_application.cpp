// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/pindoro_application.h"

#include "board/application_title.h"
#include "board/exception_display.h"

PindoroApplication::PindoroApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void PindoroApplication::SetTitle()
{
    setApplicationName(ApplicationTitle);
    setApplicationDisplayName(ApplicationTitle);
}

bool PindoroApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(QString());
    }
    // Reached only after an exception was shown. The event counts as not handled, and the
    // exception stops here instead of unwinding through Qt's event loop, which is not built to
    // carry one.
    return false;
}
