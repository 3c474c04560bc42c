// Splits the board's start-up on the main thread into its parts, to show
// where it spends the time the floor does not: loading the voice library,
// building the widgets, and showing up to the first frame.
// Usage: startup_parts <voice library or ""> ; prints "part ms" lines.

#include "board/board_form.h"
#include "floor_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>
#include <memory>

namespace
{

double Ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer total;
    total.start();
    QApplication app(argc, argv);
    std::printf("application %.2f\n", Ms(total));
    const std::string voice = argc > 1 ? argv[1] : "";

    QElapsedTimer t;
    t.start();
    SpeechBinding binding;
    binding.Load({voice});
    std::printf("voice-load %.2f\n", Ms(t));
    binding.Unload();

    BoardOutside outside;
    outside.voicePlaces = {voice};
    t.restart();
    auto board = std::make_unique<TForm1>(std::move(outside));
    std::printf("board-construct %.2f\n", Ms(t));
    t.restart();
    board->show();
    std::printf("board-show %.2f\n", Ms(t));
    if (!QTest::qWaitForWindowExposed(board.get()))
        return 1;
    QCoreApplication::processEvents();
    std::printf("board-first-frame %.2f\n", Ms(t));
    board.reset();

    t.restart();
    auto floor = std::make_unique<FloorWindow>();
    std::printf("floor-construct %.2f\n", Ms(t));
    t.restart();
    floor->show();
    if (!QTest::qWaitForWindowExposed(floor.get()))
        return 1;
    QCoreApplication::processEvents();
    std::printf("floor-first-frame %.2f\n", Ms(t));
    return 0;
}
