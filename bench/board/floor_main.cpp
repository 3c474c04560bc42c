// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor program: the least a Qt program does to put the board's look on screen.
#include "floor_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FloorWindow window;
    window.show();
    return app.exec();
}
