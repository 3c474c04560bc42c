// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <memory>

class QWidget;

// Window input-method modes; the board only ever asks for imOpen.
enum class TImeMode { imDontCare, imOpen };

// The platform's input methods as the board sees them.
class InputMethods
{
public:
    virtual ~InputMethods() = default;
    // Installed input methods by display name (in the system code page),
    // sorted by name without regard to case.
    virtual int Count() const = 0;
    virtual QByteArray Name(int index) const = 0;
    // Makes the named input method the window's and applies `mode` to it.
    // The window keeps them: they are applied again whenever it regains the
    // keyboard focus, and the layout of program start returns when it loses it.
    virtual void SetIme(QWidget* window, const QByteArray& name, TImeMode mode) = 0;
};

// The running platform's input methods. Where the platform has none of the
// kind the board looks for, the list is empty and applying does nothing.
std::unique_ptr<InputMethods> PlatformInputMethods();
