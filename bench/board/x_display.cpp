// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "x_display.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace
{

struct ImageDestroyer {
    // XDestroyImage frees the pixel data along with the structure.
    void operator()(XImage* image) const { XDestroyImage(image); }
};

unsigned KeyCode(Display* display, unsigned long keysym)
{
    const unsigned code = XKeysymToKeycode(display, keysym);
    // Xlib returns 0 when no key of the current layout carries the keysym.
    if (code == 0)
        throw std::runtime_error("no key code for a key the bench uses");
    return code;
}

void FakeKey(Display* display, unsigned long keysym, bool down)
{
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is due at once.
    XTestFakeKeyEvent(display, KeyCode(display, keysym), down ? True : False, CurrentTime);
    // Sends the request without waiting for the server to act on it, so a caller must not take the
    // key's effect as done on return.
    XFlush(display);
}

} // namespace

DisplayPtr OpenDisplay(const std::string& name)
{
    // A null name makes Xlib read $DISPLAY.
    DisplayPtr display(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
    if (!display)
        throw std::runtime_error("cannot open the X display");
    int event = 0, error = 0, major = 0, minor = 0;
    // The key and pointer functions below rely on this check and do not repeat it. When it throws,
    // DisplayPtr closes the connection.
    if (!XTestQueryExtension(display.get(), &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest extension");
    return display;
}

std::uint32_t ScreenPixel(Display* display, int x, int y)
{
    const std::unique_ptr<XImage, ImageDestroyer> image(
        XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap));
    if (!image)
        throw std::runtime_error("XGetImage failed");
    // Keeps the low 24 bits: 0xFF336699 becomes 0x336699.
    return static_cast<std::uint32_t>(XGetPixel(image.get(), 0, 0)) & 0xFFFFFF;
}

void TapKey(Display* display, unsigned long keysym)
{
    FakeKey(display, keysym, true);
    FakeKey(display, keysym, false);
}

void PressKey(Display* display, unsigned long keysym)
{
    // The server holds the key down, repeating it if repeat is on, until ReleaseKey is called with
    // the same keysym.
    FakeKey(display, keysym, true);
}

void ReleaseKey(Display* display, unsigned long keysym)
{
    FakeKey(display, keysym, false);
}

void SetKeyRepeat(Display* display, unsigned delayMs, unsigned intervalMs)
{
    // The rate has no effect while repeat is off. Both settings belong to the server's keyboard,
    // so other clients see them too.
    XAutoRepeatOn(display);
    if (!XkbSetAutoRepeatRate(display, XkbUseCoreKbd, delayMs, intervalMs))
        throw std::runtime_error("cannot set the key repeat rate");
    // Waits for the server to process the requests, so a key pressed after this repeats at the new
    // rate.
    XSync(display, False);
}

void MovePointer(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XFlush(display);
}

void PressButton(Display* display, bool down)
{
    // The button acts wherever the pointer is, so MovePointer comes first.
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XFlush(display);
}
