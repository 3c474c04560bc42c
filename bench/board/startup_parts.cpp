// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Splits a start-up on the main thread into its parts, to show where the
// board spends the time the floor does not: loading the voice library,
// building the widgets, showing up to the first frame. It ends there, so
// that under callgrind it counts a whole start-up and nothing more.
// Usage: startup_parts board|floor [voice library]; prints "part ms" lines.

#include "board/board_form.h"
#include "floor_window.h"
#include "voice/speech_binding.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Shows `window` and returns once its first frame is flushed to the X server.
bool ShowToFirstFrame(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QCoreApplication::processEvents();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer total;
    total.start();
    QApplication app(argc, argv);
    std::printf("application %.2f\n", Ms(total));
    const bool board = argc > 1 && std::strcmp(argv[1], "board") == 0;
    const std::string voice = argc > 2 ? argv[2] : "";

    QElapsedTimer t;
    t.start();
    std::unique_ptr<QWidget> window;
    if (board) {
        BoardEnvironment environment;
        environment.voicePlaces = {voice};
        // The voice alone first, as the board's constructor loads it.
        SpeechBinding probe;
        probe.Load({voice});
        std::printf("voice-load %.2f\n", Ms(t));
        t.restart();
        window = std::make_unique<TForm1>(std::move(environment));
        std::printf("board-construct %.2f\n", Ms(t));
    } else {
        window = std::make_unique<FloorWindow>();
        std::printf("floor-construct %.2f\n", Ms(t));
    }
    t.restart();
    if (!ShowToFirstFrame(*window))
        return 1;
    std::printf("%s-show-to-frame %.2f\n", board ? "board" : "floor", Ms(t));
    std::printf("%s-total %.2f\n", board ? "board" : "floor", Ms(total));
    std::fflush(stdout);
    // Leave at once: tearing down is no part of a start-up.
    std::_Exit(0);
}
