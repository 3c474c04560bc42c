// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/keyboard_grip.h"
#include "platform/shortcut_keys_off.h"

#include <QObject>
#include <QTimer>
#include <memory>

class QWidget;

// Holds the keyboard for a window while it is the active window, so that the
// desktop's task switcher, start menu and window menu stay shut; lets go as
// soon as the window loses activation, is hidden or minimised, and when the
// hold ends. The system's accessibility shortcuts, whose dialogs would take
// the front, are off for as long as the hold lives.
class KeyboardHold : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardHold(QWidget* window);
    ~KeyboardHold() override;

    bool held() const { return grip_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow();
    void LetGo();

    QWidget* window_;
    std::unique_ptr<KeyboardGrip> grip_;
    std::unique_ptr<ShortcutKeysOff> shortcuts_;
    QTimer retry_; // while another program holds the keyboard
};
