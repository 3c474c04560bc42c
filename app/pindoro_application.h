// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>

// The application object: the one place where an exception escaping an
// event handler is caught, shown, and the loop goes on.
class PindoroApplication : public QApplication
{
    Q_OBJECT
public:
    PindoroApplication(int& argc, char** argv);

    // Gives the application its title "Pindoro", which its taskbar button shows.
    static void SetTitle();

    bool notify(QObject* receiver, QEvent* event) override;
};
