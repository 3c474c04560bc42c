// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Drags the board's first shape (the board hosted from pindoro_board) and the
// floor's first circle with synthetic pointer moves, each painted before the
// next, alternating board and floor run by run. Sums what every paint event
// covers, in window coordinates, to show what each move repaints. Then ten
// fingers drag ten shapes of each at once (touch_drag.cpp).

#include "board/board_form.h"
#include "board/shape.h"
#include "floor_window.h"
#include "paint_meter.h"
#include "table.h"
#include "touch_drag.h"

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace
{

struct DragFigures {
    double cpuUsPerMove = 0;
    double movesPerSecond = 0;
    double unionPx = 0;   // repainted screen area per move
    double summedPx = 0;  // painted by all widgets together, overlaps counted again
    double outsidePx = 0; // repainted outside the shape's old and new rectangles
    double wholeWindow = 0;
};

// `shapeRect` gives the dragged shape's rectangle in window coordinates.
DragFigures Drag(QWidget& window, const std::function<QRect()>& shapeRect, int moves)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window never showed");
    QTest::qWait(200);
    QWindow* handle = window.windowHandle();
    const QPoint centre = shapeRect().center();
    // A circle starting at the press, kept clear of the edge panels and the
    // screen's edges, a few pixels a move.
    const auto at = [&](int k) {
        const double a = 2 * M_PI * k / 360.0;
        return centre + QPoint(100 - int(std::lround(100 * std::cos(a))),
                               int(std::lround(100 * std::sin(a))));
    };
    PaintMeter meter(&window);
    QTest::mousePress(handle, Qt::LeftButton, {}, centre);
    QCoreApplication::processEvents();
    const int warm = 100;
    DragFigures f;
    double cpu = 0;
    double wall = 0;
    const double windowArea = double(window.width()) * window.height();
    for (int k = 0; k < warm + moves; ++k) {
        const QRect before = shapeRect();
        meter.reset();
        const double cpu0 = ProcessCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        QTest::mouseMove(handle, at(k));
        QCoreApplication::processEvents();
        const auto wall1 = std::chrono::steady_clock::now();
        const double cpu1 = ProcessCpuSeconds();
        if (k < warm)
            continue;
        cpu += cpu1 - cpu0;
        wall += std::chrono::duration<double>(wall1 - wall0).count();
        const QRegion expected = QRegion(before) + QRegion(shapeRect());
        f.unionPx += Area(meter.painted());
        f.summedPx += meter.summed();
        f.outsidePx += Area(meter.painted() - expected);
        if (Area(meter.painted()) >= windowArea)
            f.wholeWindow += 1;
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(warm + moves - 1));
    QCoreApplication::processEvents();
    f.cpuUsPerMove = cpu / moves * 1e6;
    f.movesPerSecond = moves / wall;
    f.unionPx /= moves;
    f.summedPx /= moves;
    f.outsidePx /= moves;
    return f;
}

DragFigures DragBoard(int moves)
{
    BoardEnvironment silent;
    silent.voicePlaces.clear(); // a drag says nothing
    TForm1 board(std::move(silent));
    Shape* first = board.Controls().Shapes.front();
    return Drag(
        board, [first] { return first->geometry(); }, moves);
}

DragFigures DragFloor(int moves)
{
    FloorWindow floor;
    return Drag(
        floor, [&floor] { return floor.circleRect(0); }, moves);
}

TouchDragFigures TouchDragBoard(int steps)
{
    BoardEnvironment silent;
    silent.voicePlaces.clear();
    TForm1 board(std::move(silent));
    return TouchDrag(
        board, [&board](int i) { return board.Controls().Shapes[i]->geometry(); }, steps);
}

TouchDragFigures TouchDragFloor(int steps)
{
    FloorWindow floor;
    return TouchDrag(
        floor, [&floor](int i) { return floor.circleRect(i); }, steps);
}

template <typename Figures>
std::vector<double> Column(const std::vector<Figures>& runs, double Figures::*field)
{
    std::vector<double> values;
    for (const Figures& f : runs)
        values.push_back(f.*field);
    return values;
}

// Touch beside the mouse: CPU per finger move over CPU per mouse move,
// run by run, for the board and for the floor.
std::vector<double> PerMouseMove(const std::vector<TouchDragFigures>& touch,
                                 const std::vector<DragFigures>& mouse)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < touch.size() && i < mouse.size(); ++i)
        ratios.push_back(touch[i].cpuUsPerFingerMove / mouse[i].cpuUsPerMove);
    return ratios;
}

void PrintTouchRows(const std::vector<DragFigures>& board, const std::vector<DragFigures>& floor,
                    const std::vector<TouchDragFigures>& boardTouch,
                    const std::vector<TouchDragFigures>& floorTouch)
{
    PrintRow({"5j. ten-finger drag: CPU per finger move (ten moves, then their frame)", "µs",
              Column(boardTouch, &TouchDragFigures::cpuUsPerFingerMove),
              Column(floorTouch, &TouchDragFigures::cpuUsPerFingerMove), "(detail)", ""});
    PrintRow({"5k. ten-finger drag: CPU per finger move ÷ CPU per mouse move (5a)", "ratio",
              PerMouseMove(boardTouch, board), PerMouseMove(floorTouch, floor), "(detail)", ""});
    const auto frames = Column(boardTouch, &TouchDragFigures::frameMsP99);
    PrintRow({"5l. ten-finger drag: ten moves → their frame painted, p99 of a run's steps", "ms",
              frames, Column(floorTouch, &TouchDragFigures::frameMsP99), "≤ 16 ms",
              SpreadOf(frames).median <= 16 ? "yes" : "**no**"});
    // A shape that never moved would be missing from no frame: the share
    // that moved is given beside the verdict.
    const auto unpainted = Column(boardTouch, &TouchDragFigures::unpainted);
    const double moved = SpreadOf(Column(boardTouch, &TouchDragFigures::moved)).min;
    PrintRow({"5m. ten-finger drag: finger moves missing from their frame", "moves", unpainted,
              Column(floorTouch, &TouchDragFigures::unpainted), "0",
              std::string(SpreadOf(unpainted).max == 0 && moved > 0.5 ? "yes" : "**no**") + " (" +
                  Format(100 * moved) + " % of finger moves moved a shape)"});
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    const int moves = argc > 2 ? std::atoi(argv[2]) : 2000;
    // A ten-finger step is ten moves.
    const int steps = std::max(1, moves / 10);
    std::vector<DragFigures> board, floor;
    std::vector<TouchDragFigures> boardTouch, floorTouch;
    for (int run = 0; run < runs; ++run) {
        std::fprintf(stderr, "drag run %d/%d\n", run + 1, runs);
        if (run % 2 == 0) {
            board.push_back(DragBoard(moves));
            boardTouch.push_back(TouchDragBoard(steps));
        }
        floor.push_back(DragFloor(moves));
        floorTouch.push_back(TouchDragFloor(steps));
        if (run % 2 != 0) {
            board.push_back(DragBoard(moves));
            boardTouch.push_back(TouchDragBoard(steps));
        }
    }
    const auto column = [](const std::vector<DragFigures>& v, double DragFigures::*field) {
        std::vector<double> values;
        for (const DragFigures& f : v)
            values.push_back(f.*field);
        return values;
    };
    const auto median = [&](const std::vector<DragFigures>& v, double DragFigures::*field) {
        return SpreadOf(column(v, field)).median;
    };
    const auto verdict = [](bool met) { return std::string(met ? "yes" : "**no**"); };
    PrintRow({"5a. drag: CPU per pointer move (move handled and painted)", "µs",
              column(board, &DragFigures::cpuUsPerMove), column(floor, &DragFigures::cpuUsPerMove),
              "(detail)", ""});
    PrintRow({"5b. drag: moves a second, each painted before the next", "moves/s",
              column(board, &DragFigures::movesPerSecond),
              column(floor, &DragFigures::movesPerSecond), "≥ 1,000",
              verdict(median(board, &DragFigures::movesPerSecond) >= 1000)});
    PrintRow({"5c. drag: screen area repainted per move", "px",
              column(board, &DragFigures::unionPx), column(floor, &DragFigures::unionPx),
              "old ∪ new rectangle only", ""});
    PrintRow({"5d. drag: area painted per move, summed over widgets", "px",
              column(board, &DragFigures::summedPx), column(floor, &DragFigures::summedPx),
              "(detail)", ""});
    const bool inside = SpreadOf(column(board, &DragFigures::outsidePx)).max == 0 &&
                        SpreadOf(column(board, &DragFigures::wholeWindow)).max == 0;
    PrintRow({"5e. drag: repainted outside old ∪ new rectangle, per move", "px",
              column(board, &DragFigures::outsidePx), column(floor, &DragFigures::outsidePx), "0",
              verdict(inside)});
    PrintRow({"5f. drag: moves that repainted the whole window", "moves",
              column(board, &DragFigures::wholeWindow), column(floor, &DragFigures::wholeWindow),
              "0", verdict(inside)});
    PrintTouchRows(board, floor, boardTouch, floorTouch);
    return 0;
}
