// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard_grip.h"

#include "platform/keyboard_log.h"
#include "platform/stop_watch.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <xcb/xcb.h>

// The grabs are made on the X connection Qt uses: they belong to that
// connection, so the X server ends them when the board's process ends,
// however it ends. The window manager's shortcuts and its mouse bindings
// (Alt+drag, Alt+wheel, clicks on the bare desktop) are passive grabs, which
// an active grab of the keyboard and of the pointer keeps from firing. A
// board that hangs without ending would keep the grabs, so a watchdog thread
// lets go once the board's thread stops answering, and the board takes them
// again when it answers again.

namespace
{

using Clock = std::chrono::steady_clock;
constexpr auto BeatEvery = std::chrono::milliseconds(250);
constexpr auto FrozenAfter = std::chrono::seconds(2);

xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the X server gives the keyboard focus to `window` now. Qt may not
// have heard yet that another window took it; a grab then would take the
// focus back (the server tells of a grab as of a focus change).
bool Focused(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const bool focused = reply && reply->focus == window;
    std::free(reply);
    return focused;
}

bool Grab(xcb_connection_t* connection, xcb_window_t window)
{
    if (!Focused(connection, window))
        return false;
    // Events keep going to the board's windows as they would without the grab.
    const xcb_grab_keyboard_cookie_t cookie = xcb_grab_keyboard(
        connection, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(connection, cookie, nullptr);
    const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return grabbed;
}

// The board's own windows get the pointer's events as without the grab; of
// the others' only the moves and releases reach the board, as after a press
// on it, and no press reaches anyone. Qt lets go of the pointer when a
// widget of its own gives up a mouse grab, so each beat takes it again.
bool GrabPointer(xcb_connection_t* connection, xcb_window_t window)
{
    constexpr uint16_t Reported = XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    const xcb_grab_pointer_cookie_t cookie =
        xcb_grab_pointer(connection, 1, window, Reported, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(connection, cookie, nullptr);
    const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return grabbed;
}

void Ungrab(xcb_connection_t* connection)
{
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

class KeyboardGrab : public KeyboardGrip
{
public:
    KeyboardGrab(xcb_connection_t* connection, xcb_window_t window)
        : connection_(connection), window_(window), beat_(Clock::now().time_since_epoch().count())
    {
        GrabPointer(connection_, window_);
        TellStopWatch(window_);
        beats_.setInterval(BeatEvery);
        QObject::connect(&beats_, &QTimer::timeout, &beats_, [this] { Beat(); });
        beats_.start();
        watchdog_ = std::thread([this] { Watch(); });
    }

    ~KeyboardGrab() override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        watchdog_.join();
        if (!released_)
            Ungrab(connection_);
        TellStopWatch(0);
    }

    KeyboardGrab(const KeyboardGrab&) = delete;
    KeyboardGrab& operator=(const KeyboardGrab&) = delete;

private:
    // On the board's thread.
    void Beat()
    {
        beat_ = Clock::now().time_since_epoch().count();
        if (released_ && Grab(connection_, window_)) {
            released_ = false;
            TellStopWatch(window_);
            qCDebug(keyboardLog, "keyboard held again: the board answers");
        }
        if (!released_)
            GrabPointer(connection_, window_);
    }

    // On the watchdog's thread.
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, BeatEvery, [this] { return stopping_; })) {
            const Clock::time_point last{Clock::duration(beat_.load())};
            if (!released_ && Clock::now() - last > FrozenAfter) {
                Ungrab(connection_); // before the flag, so that no beat grabs in between
                released_ = true;
                TellStopWatch(0);
                qCDebug(keyboardLog, "keyboard let go: the board stopped answering");
            }
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t window_;
    QTimer beats_;
    std::atomic<Clock::rep> beat_;
    std::atomic<bool> released_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread watchdog_;
};

} // namespace

bool KeyboardCanBeHeld()
{
    return Connection() != nullptr;
}

std::unique_ptr<KeyboardGrip> GripKeyboard(QWidget* window)
{
    xcb_connection_t* connection = Connection();
    const auto id = xcb_window_t(window->winId());
    if (!connection || !Grab(connection, id))
        return nullptr;
    return std::make_unique<KeyboardGrab>(connection, id);
}
