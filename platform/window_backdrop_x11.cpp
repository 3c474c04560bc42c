// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_backdrop.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

void SetWindowBackdrop(QWidget* window, QRgb colour, QSize drawn)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // A true-colour pixel; opaque where the visual has an alpha channel.
    const uint32_t pixel = 0xFF000000u | (colour & 0x00FFFFFFu);
    const auto id = xcb_window_t(window->winId());
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &pixel);
    // A width or height of 0 reaches to the window's edge.
    xcb_clear_area(connection, 0, id, int16_t(drawn.width()), 0, 0, 0);
    xcb_clear_area(connection, 0, id, 0, int16_t(drawn.height()), 0, 0);
    xcb_flush(connection);
}

// The X server paints a window's background itself.
void PaintWindowBackdrop(const QByteArray&, void*) {}
