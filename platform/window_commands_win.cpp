// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_commands.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>
#include <QWidget>
#include <windows.h>

namespace
{

// The window has no system menu; these commands still come from the
// keyboard (Alt+Space, Alt, F10) and from the shell.
constexpr UINT Ignored[] = {SC_MOVE,    SC_SIZE,      SC_MINIMIZE, SC_MAXIMIZE,   SC_RESTORE,
                            SC_KEYMENU, SC_MOUSEMENU, SC_TASKLIST, SC_NEXTWINDOW, SC_PREVWINDOW};

bool IsIgnored(WPARAM command)
{
    const UINT which = UINT(command) & 0xFFF0; // the low four bits are the system's own
    for (UINT ignored : Ignored) {
        if (which == ignored)
            return true;
    }
    return false;
}

class CommandFilter : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit CommandFilter(QWidget* window) : QObject(window), window_(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~CommandFilter() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr* result) override
    {
        const MSG& msg = *static_cast<const MSG*>(message);
        if (!window_->testAttribute(Qt::WA_WState_Created) ||
            msg.hwnd != reinterpret_cast<HWND>(window_->winId()))
            return false;
        // Alt+Space: Qt opens the window menu itself, without asking the system.
        const bool altSpace = (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR ||
                               msg.message == WM_SYSKEYUP) &&
                              (msg.wParam == VK_SPACE || msg.wParam == L' ');
        if (altSpace || (msg.message == WM_SYSCOMMAND && IsIgnored(msg.wParam))) {
            *result = 0;
            return true;
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void IgnoreWindowCommands(QWidget* window)
{
    new CommandFilter(window);
}
