// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Drags the board's first shape (the board hosted from pindoro_board) and the
// floor's first circle with synthetic pointer moves, each painted before the
// next, alternating board and floor run by run. Sums what every paint event
// covers, in window coordinates, to show what each move repaints.

#include "board/board_form.h"
#include "board/shape.h"
#include "floor_window.h"
#include "table.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace
{

double Area(const QRegion& region)
{
    double area = 0;
    for (const QRect& r : region)
        area += double(r.width()) * r.height();
    return area;
}

// Collects the paint events of one window's widgets.
class PaintMeter : public QObject
{
public:
    explicit PaintMeter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintMeter() override { qApp->removeEventFilter(this); }

    void reset()
    {
        painted_ = QRegion();
        summed_ = 0;
    }
    const QRegion& painted() const { return painted_; }
    double summed() const { return summed_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !object->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(object);
        if (widget->window() != window_)
            return false;
        const QRegion region = static_cast<QPaintEvent*>(event)->region().translated(
            widget->mapTo(window_, QPoint(0, 0)));
        painted_ += region;
        summed_ += Area(region);
        return false;
    }

private:
    QWidget* window_;
    QRegion painted_;
    double summed_ = 0;
};

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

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
    Shape* first = board.Shapes.front();
    return Drag(
        board, [first] { return first->geometry(); }, moves);
}

DragFigures DragFloor(int moves)
{
    FloorWindow floor;
    return Drag(
        floor, [&floor] { return floor.circleRect(0); }, moves);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    const int moves = argc > 2 ? std::atoi(argv[2]) : 2000;
    std::vector<DragFigures> board, floor;
    for (int run = 0; run < runs; ++run) {
        std::fprintf(stderr, "drag run %d/%d\n", run + 1, runs);
        if (run % 2 == 0)
            board.push_back(DragBoard(moves));
        floor.push_back(DragFloor(moves));
        if (run % 2 != 0)
            board.push_back(DragBoard(moves));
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
    return 0;
}
