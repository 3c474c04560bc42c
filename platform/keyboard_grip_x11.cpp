// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard_hold.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <xcb/xcb.h>

// The grab is made on the X connection Qt uses: it belongs to that
// connection, so the X server ends it when the board's process ends, however
// it ends. The window manager's shortcuts are passive grabs, which an active
// grab keeps from firing.

namespace
{

xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

class KeyboardGrab : public KeyboardGrip
{
public:
    explicit KeyboardGrab(xcb_connection_t* connection) : connection_(connection) {}
    ~KeyboardGrab() override
    {
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }
    KeyboardGrab(const KeyboardGrab&) = delete;
    KeyboardGrab& operator=(const KeyboardGrab&) = delete;

private:
    xcb_connection_t* connection_;
};

} // namespace

bool KeyboardCanBeHeld()
{
    return Connection() != nullptr;
}

std::unique_ptr<KeyboardGrip> GripKeyboard(QWidget* window)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return nullptr;
    // Events keep going to the board's windows as they would without the grab.
    const xcb_grab_keyboard_cookie_t cookie =
        xcb_grab_keyboard(connection, 1, xcb_window_t(window->winId()), XCB_CURRENT_TIME,
                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(connection, cookie, nullptr);
    const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    if (!grabbed)
        return nullptr;
    return std::make_unique<KeyboardGrab>(connection);
}
