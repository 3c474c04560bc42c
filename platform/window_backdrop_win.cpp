// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_backdrop.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <windows.h>

namespace
{

// Kept on the window itself, as its properties hold them (a handle's width):
// the colour with a bit that tells a set one from none, the drawn size as
// two 16-bit halves.
constexpr wchar_t ColourProperty[] = L"Pindoro.BackdropColour";
constexpr wchar_t DrawnProperty[] = L"Pindoro.BackdropDrawn";
constexpr std::uintptr_t ColourSet = std::uintptr_t(1) << 24;

struct DeleteBrush {
    void operator()(HBRUSH brush) const { DeleteObject(brush); }
};
using Brush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, DeleteBrush>;

// The client area right of and below what the toolkit draws.
struct Strips {
    RECT right;
    RECT below;
};

Strips StripsPast(HWND window, SIZE drawn)
{
    RECT client{};
    GetClientRect(window, &client);
    return {RECT{drawn.cx, 0, client.right, client.bottom},
            RECT{0, drawn.cy, client.right, client.bottom}};
}

} // namespace

void SetWindowBackdrop(QWidget* window, QRgb colour, QSize drawn)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return;
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    const COLORREF native = RGB(qRed(colour), qGreen(colour), qBlue(colour));
    SetPropW(hwnd, ColourProperty, reinterpret_cast<HANDLE>(ColourSet | native));
    const auto size = std::uintptr_t(MAKELONG(WORD(drawn.width()), WORD(drawn.height())));
    SetPropW(hwnd, DrawnProperty, reinterpret_cast<HANDLE>(size));
    // Painted as the system next paints the window, through its background.
    const Strips strips = StripsPast(hwnd, SIZE{drawn.width(), drawn.height()});
    for (const RECT& strip : {strips.right, strips.below}) {
        if (!IsRectEmpty(&strip))
            RedrawWindow(hwnd, &strip, nullptr, RDW_INVALIDATE | RDW_ERASE);
    }
}

void PaintWindowBackdrop(const QByteArray&, void* message)
{
    const MSG& msg = *static_cast<const MSG*>(message);
    if (msg.message == WM_NCDESTROY) {
        RemovePropW(msg.hwnd, ColourProperty);
        RemovePropW(msg.hwnd, DrawnProperty);
        return;
    }
    if (msg.message != WM_ERASEBKGND)
        return;
    const auto colour = reinterpret_cast<std::uintptr_t>(GetPropW(msg.hwnd, ColourProperty));
    if (!(colour & ColourSet))
        return;
    const auto size = DWORD(reinterpret_cast<std::uintptr_t>(GetPropW(msg.hwnd, DrawnProperty)));
    const Strips strips = StripsPast(msg.hwnd, SIZE{LOWORD(size), HIWORD(size)});
    const Brush brush(CreateSolidBrush(COLORREF(colour & ~ColourSet)));
    // The toolkit answers the message after this, without painting.
    const auto dc = reinterpret_cast<HDC>(msg.wParam);
    for (const RECT& strip : {strips.right, strips.below}) {
        if (!IsRectEmpty(&strip))
            FillRect(dc, &strip, brush.get());
    }
}
