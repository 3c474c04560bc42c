// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ime_activation.h"

// Turns a fragment of a name into the full one, which SetIme needs because the Windows
// implementation looks a layout up by equality.
QByteArray ActivateInputMethod(InputMethods& methods, QWidget* window, const QByteArray& needle)
{
    for (int i = 0; i < methods.Count(); ++i) {
        QByteArray name = methods.Name(i);
        if (name.contains(needle)) {
            methods.SetIme(window, name, TImeMode::imOpen);
            return name;
        }
    }
    return {};
}
