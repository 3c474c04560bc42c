// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_layout.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <cstdint>
#include <memory>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

// Only X lets a client read the keyboard's layout; under Wayland the
// compositor hands it to Qt alone, and the board cannot say.
namespace
{

struct ContextFree {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct KeymapFree {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct StateFree {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

xcb_connection_t* XConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The core keyboard of the X server, or -1.
std::int32_t CoreKeyboard(xcb_connection_t* connection)
{
    static const bool extension =
        xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 1;
    return extension ? xkb_x11_get_core_keyboard_device_id(connection) : -1;
}

} // namespace

char32_t UnmodifiedKeyCharacter(const QKeyEvent& event)
{
    xcb_connection_t* connection = XConnection();
    if (!connection || event.nativeScanCode() == 0)
        return 0;
    const std::int32_t device = CoreKeyboard(connection);
    if (device < 0)
        return 0;
    // The keymap is read at each call, so that a layout changed while the
    // board runs is the one used.
    const std::unique_ptr<xkb_context, ContextFree> context(xkb_context_new(
        xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
    if (!context)
        return 0;
    const std::unique_ptr<xkb_keymap, KeymapFree> keymap(xkb_x11_keymap_new_from_device(
        context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return 0;
    // The layout (X's group) is the event's own, in bits 13 and 14 of its
    // state; a state holding that layout alone says which of the key's
    // layouts it selects, as the keymap wraps or clamps it.
    const std::unique_ptr<xkb_state, StateFree> state(xkb_state_new(keymap.get()));
    if (!state)
        return 0;
    const xkb_layout_index_t group = (event.nativeModifiers() >> 13) & 3;
    xkb_state_update_mask(state.get(), 0, 0, 0, 0, 0, group);
    const xkb_keycode_t key = event.nativeScanCode();
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state.get(), key);
    if (layout == XKB_LAYOUT_INVALID)
        return 0;
    const xkb_keysym_t* symbols = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap.get(), key, layout, 0, &symbols) < 1)
        return 0;
    return xkb_keysym_to_utf32(symbols[0]);
}

unsigned Set1ScanCode(const QKeyEvent& event)
{
    constexpr quint32 xkbOffset = 8;
    const quint32 code = event.nativeScanCode();
    return code < xkbOffset ? 0 : code - xkbOffset;
}

// AltGr is the group switch where the layout's third level shares a modifier
// with Mode_switch, as most do; elsewhere (Canadian multilingual, Neo) Qt
// names no modifier for it, and the third and fifth levels' own modifiers,
// Mod5 and Mod3, tell.
bool AltGrHeld(const QKeyEvent& event)
{
    constexpr quint32 Mod3 = 0x20;
    constexpr quint32 Mod5 = 0x80;
    return (event.modifiers() & Qt::GroupSwitchModifier) ||
           (event.nativeModifiers() & (Mod3 | Mod5));
}
