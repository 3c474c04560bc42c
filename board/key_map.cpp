#include "board/key_map.h"

#include <QKeyEvent>

namespace
{

// The digit of the main keyboard row a native scan code stands for, or -1.
int MainRowDigit(quint32 scanCode)
{
#ifdef _WIN32
    // Set-1 scan codes: 1 to 9 are 0x02 to 0x0A, 0 is 0x0B.
    constexpr quint32 first = 0x02;
#else
    // XKB key codes (evdev + 8), as X11 and Wayland report them.
    constexpr quint32 first = 10;
#endif
    if (scanCode < first || scanCode > first + 9)
        return -1;
    return int((scanCode - first + 1) % 10);
}

} // namespace

int VirtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return VirtualKeys::Numpad0 + (key - Qt::Key_0);
        return 0;
    }
    const int digit = MainRowDigit(event.nativeScanCode());
    if (digit >= 0)
        return VirtualKeys::Digit0 + digit;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return VirtualKeys::Digit0 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return VirtualKeys::LetterA + (key - Qt::Key_A);
    if (key == Qt::Key_Space)
        return VirtualKeys::Space;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VirtualKeys::F1 + (key - Qt::Key_F1);
    return 0;
}
