// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cover_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

// Qt marks a window that does not accept focus with WM_HINTS input false,
// but still offers WM_TAKE_FOCUS, which makes it "globally active": a window
// manager may then hand it the focus. Without WM_TAKE_FOCUS it takes no
// input in any model. As a dock it stays above ordinary windows and out of
// task lists wherever the window manager knows the type; the skip states
// say the same to the others.

namespace
{

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<uint32_t> Values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 64), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

void SetValues(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
               xcb_atom_t type, const std::vector<uint32_t>& values)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        uint32_t(values.size()), values.data());
}

void TakeNoInput(xcb_connection_t* connection, xcb_window_t window)
{
    constexpr uint32_t InputHint = 1;
    std::vector<uint32_t> hints = Values(connection, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    hints.resize(std::max<size_t>(hints.size(), 9));
    hints[0] |= InputHint;
    hints[1] = 0;
    SetValues(connection, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, hints);

    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t takeFocus = Atom(connection, "WM_TAKE_FOCUS");
    std::vector<uint32_t> offered = Values(connection, window, protocols, XCB_ATOM_ATOM);
    offered.erase(std::remove(offered.begin(), offered.end(), takeFocus), offered.end());
    SetValues(connection, window, protocols, XCB_ATOM_ATOM, offered);
}

void AddStates(xcb_connection_t* connection, xcb_window_t window)
{
    // Merged with what is set already; Qt merges its own states at show in turn.
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    std::vector<uint32_t> states = Values(connection, window, state, XCB_ATOM_ATOM);
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t atom = Atom(connection, name);
        if (std::find(states.begin(), states.end(), atom) == states.end())
            states.push_back(atom);
    }
    SetValues(connection, window, state, XCB_ATOM_ATOM, states);
}

} // namespace

void MarkAsCover(QWidget* window)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    TakeNoInput(connection, id);
    AddStates(connection, id);
    SetValues(connection, id, Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
              {Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK")});
    xcb_flush(connection);
}
