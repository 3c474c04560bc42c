// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/input_method.h"

namespace
{

// X11 and Wayland input methods are not keyboard layouts of their own, so
// there is nothing here for the board to switch to.
class NoInputMethods final : public InputMethods
{
public:
    int Count() const override { return 0; }
    QByteArray Name(int) const override { return {}; }
    void SetIme(QWidget*, const QByteArray&, TImeMode) override {}
};

} // namespace

std::unique_ptr<InputMethods> PlatformInputMethods()
{
    return std::make_unique<NoInputMethods>();
}
