// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the board against the floor program on a real X server, run by
// run, alternating which goes first: start-up to first frame, memory and
// idle activity (`startup`), key to frame and to speech (`keys`), and a held
// key (`hold`, the two side by side on two X servers). Prints table rows.

#include "child_process.h"
#include "proc_stats.h"
#include "screen_watch.h"
#include "table.h"

#include <X11/keysym.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using std::chrono::milliseconds;
using std::chrono::seconds;

struct Options {
    std::map<std::string, std::string> values;

    // The fallback stands in for an option that was not given; one given with an empty value stays
    // empty.
    std::string text(const std::string& name, const std::string& fallback = {}) const
    {
        const auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    // A value that does not start with a number makes std::stoi throw, which ends the probe
    // through the catch in main.
    int number(const std::string& name, int fallback) const
    {
        const auto it = values.find(name);
        return it == values.end() ? fallback : std::stoi(it->second);
    }
};

// Starts after the command in argv[1] and takes two arguments at a time: "startup --runs 5" stores
// "5" under "runs". A name given twice keeps its last value.
Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name.rfind("--", 0) != 0)
            throw std::runtime_error("options are --name value pairs");
        options.values[name.substr(2)] = argv[i + 1];
    }
    return options;
}

// One program under measurement: its path and what its environment adds.
struct Program {
    std::string path;
    std::vector<std::string> env;
};

struct Subjects {
    Program board;
    Program floor;
    std::string log;
};

// Both program paths are required. The voice options become environment entries of the program
// they concern, so the probe's own environment stays as it is and neither program sees the other's
// settings.
Subjects SubjectsFrom(const Options& o)
{
    Subjects s;
    s.board.path = o.text("board");
    s.floor.path = o.text("floor");
    s.log = o.text("log", "/dev/null");
    if (s.board.path.empty() || s.floor.path.empty())
        throw std::runtime_error("--board and --floor are needed");
    const std::string voiceLog = o.text("voice-log");
    if (!voiceLog.empty())
        s.board.env.push_back("PINDORO_BENCH_VOICE_LOG=" + voiceLog);
    const std::string floorVoice = o.text("floor-voice");
    // The floor speaks only when there is also a log to write to. Its log has the suffix ".floor",
    // so that its stamps do not mix with the board's.
    if (!floorVoice.empty() && !voiceLog.empty()) {
        s.floor.env.push_back("PINDORO_BENCH_FLOOR_VOICE=" + floorVoice);
        s.floor.env.push_back("PINDORO_BENCH_VOICE_LOG=" + voiceLog + ".floor");
    }
    const std::string realVoice = o.text("real-voice");
    if (!realVoice.empty())
        s.board.env.push_back("PINDORO_BENCH_REAL_VOICE=" + realVoice);
    return s;
}

std::string Verdict(bool met)
{
    return met ? "yes" : "**no**";
}

double MedianRatio(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        r.push_back(b[i] != 0 ? a[i] / b[i] : 0);
    return SpreadOf(r).median;
}

void Note(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// ---- start-up, memory, idle ----

struct StartFigures {
    // Both times count from just before the program is launched. The last three figures stay 0
    // when no idle time is asked for.
    double mapMs = 0;
    double frameMs = 0;
    double rssMiB = 0;
    double idleTicks = 0;
    double idleSwitches = 0;
    double threads = 0;
};

// Runs the program once, from launch through first frame and settling to an idle spell. The screen
// has to be clear of the previous program and the map events selected before the launch; otherwise
// an old window could be taken for the new one, or a quick map be missed.
StartFigures MeasureStart(Display* display, const Program& program, const std::string& log,
                          int settleMs, int idleSeconds)
{
    WaitScreenCleared(display);
    SelectRootMaps(display);
    // Read before the child is made, so that the cost of launching the process is part of both
    // times.
    const auto start = Clock::now();
    ChildProcess child({program.path}, program.env, log);
    const FirstFrame frame =
        WaitFirstFrame(display, seconds(30), [&child] { return child.running(); });
    StartFigures f;
    f.mapMs = Ms(frame.mapped - start);
    f.frameMs = Ms(frame.painted - start);

    // Memory is read after this pause, so that it shows the program at rest and not in the middle
    // of its start-up work.
    std::this_thread::sleep_for(milliseconds(settleMs));
    f.rssMiB = double(ResidentKiB(child.pid())) / 1024.0;
    if (idleSeconds == 0)
        return f;
    // The task counters run up from the start of the process, so the idle figures are differences
    // between two readings: 42 ticks before and 42 after mean an idle cost of 0.
    const auto before = ReadTasks(child.pid());
    std::this_thread::sleep_for(seconds(idleSeconds));
    const auto after = ReadTasks(child.pid());
    const ProcessCounters b = Sum(before);
    const ProcessCounters a = Sum(after);
    f.idleTicks = double(a.ticks - b.ticks);
    f.idleSwitches = double(a.switches - b.switches);
    f.threads = a.threads;
    const std::string active = ActiveThreads(before, after);
    Note("  " + program.path + ": frame " + Format(f.frameMs) + " ms, rss " + Format(f.rssMiB) +
         " MiB, idle threads active: " + (active.empty() ? "none" : active));
    return f;
}

void RunStartup(const Options& o)
{
    const Subjects s = SubjectsFrom(o);
    const int runs = o.number("runs", 10);
    const int settle = o.number("settle-ms", 3000);
    const int idle = o.number("idle-seconds", 10);
    DisplayPtr display = OpenDisplay();
    std::vector<StartFigures> board, floor;
    for (int run = 0; run < runs; ++run) {
        Note("start-up run " + std::to_string(run + 1) + "/" + std::to_string(runs));
        // Taking turns spreads whatever the first program leaves behind, such as warm file caches,
        // over both. With the default 10 runs each goes first five times.
        const bool boardFirst = run % 2 == 0;
        if (boardFirst)
            board.push_back(MeasureStart(display.get(), s.board, s.log, settle, idle));
        floor.push_back(MeasureStart(display.get(), s.floor, s.log, settle, idle));
        if (!boardFirst)
            board.push_back(MeasureStart(display.get(), s.board, s.log, settle, idle));
    }
    // The pointer to member picks the figure, so one function turns the runs into the column of
    // any row. The order of runs is kept, which MedianRatio needs for its pairs.
    const auto column = [](const std::vector<StartFigures>& runs, double StartFigures::*field) {
        std::vector<double> values;
        for (const StartFigures& f : runs)
            values.push_back(f.*field);
        return values;
    };
    // A second board build (say, with a stand-in voice) is told apart by its label.
    const std::string label = o.text("label");
    const auto rowOf = [&](const std::string& figure, const char* unit,
                           double StartFigures::*field) {
        Row row{figure + label, unit, column(board, field), column(floor, field), "", ""};
        return row;
    };
    Row map = rowOf("1a. exec → window mapped", "ms", &StartFigures::mapMs);
    map.goal = "(detail)";
    PrintRow(map);
    Row frame = rowOf("1. exec → first painted frame", "ms", &StartFigures::frameMs);
    frame.goal = "ratio ≤ 1.10";
    // The limit applies to the median of the per-run ratios, not to the ratio of the two medians:
    // 108 ms against 100 ms in a typical run is 1.08 and meets it.
    frame.met = Verdict(MedianRatio(frame.board, frame.floor) <= 1.10);
    PrintRow(frame);
    Row rss = rowOf("2. resident set at idle", "MiB", &StartFigures::rssMiB);
    rss.goal = "ratio ≤ 1.2";
    rss.met = Verdict(MedianRatio(rss.board, rss.floor) <= 1.2);
    PrintRow(rss);
    // Without an idle spell the remaining figures are zeros nobody measured, and the rows below
    // would report them as goals met.
    if (idle == 0)
        return;
    Row ticks = rowOf(("3a. CPU over " + std::to_string(idle) + " s idle").c_str(), "ticks",
                      &StartFigures::idleTicks);
    ticks.goal = "0";
    // The maximum is judged, not the median: a single tick in one of the runs is enough to miss
    // the goal. The wake-ups are judged the same way.
    ticks.met = Verdict(SpreadOf(ticks.board).max == 0);
    PrintRow(ticks);
    Row wakes = rowOf(("3b. wake-ups over " + std::to_string(idle) + " s idle").c_str(), "switches",
                      &StartFigures::idleSwitches);
    wakes.goal = "0";
    wakes.met = Verdict(SpreadOf(wakes.board).max == 0);
    PrintRow(wakes);
    Row threads = rowOf("3c. threads", "count", &StartFigures::threads);
    threads.goal = "(detail)";
    PrintRow(threads);
}

// ---- key to frame, key to speech ----

std::vector<long long> TextStamps(const std::string& path)
{
    std::vector<long long> stamps;
    std::ifstream in(path);
    std::string what;
    long long ns = 0;
    // Each entry is a word and a time in nanoseconds. Reading stops at the first pair that does
    // not parse, and a log that cannot be opened gives an empty list.
    while (in >> what >> ns) {
        if (what == "text")
            stamps.push_back(ns);
    }
    return stamps;
}

// MeasureKeys compares these values directly with the stamps in the voice log, so both must come
// from the same clock and count from the same epoch.
long long Ns(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// frameMs has an entry for each press, the missed ones included; speechMs has one only for a press
// that a speech call followed.
struct KeyFigures {
    std::vector<double> frameMs;
    std::vector<double> speechMs;
    int missed = 0;
};

// Starts the program afresh, taps the keys one after another and times each frame as it appears.
// Speech is matched up afterwards from the log, so that reading the file does not disturb the
// presses.
KeyFigures MeasureKeys(Display* display, const Program& program, const std::string& log,
                       const std::string& voiceLog, int presses, int gapMs)
{
    // Stamps left from an earlier run would otherwise be read back with this run's.
    if (!voiceLog.empty())
        std::remove(voiceLog.c_str());
    WaitScreenCleared(display);
    SelectRootMaps(display);
    ChildProcess child({program.path}, program.env, log);
    WaitFirstFrame(display, seconds(30), [&child] { return child.running(); });
    // The welcome is spoken at start; its speech goes before the presses do.
    std::this_thread::sleep_for(milliseconds(1500));

    KeyFigures f;
    std::vector<Clock::time_point> pressed;
    for (int i = 0; i < presses; ++i) {
        // The colours alternate so that each press has a change to show. With the same key twice,
        // the colour waited for would already be on the screen and the wait would end at once.
        const bool blue = i % 2 == 0;
        const auto t0 = Clock::now();
        TapKey(display, blue ? XK_b : XK_r);
        Clock::time_point seen;
        if (WaitShapeColour(display, blue ? BlueRgb : RedRgb, seconds(1), seen)) {
            f.frameMs.push_back(Ms(seen - t0));
        } else {
            // A press whose colour does not show within the second is entered as 1000 ms, the
            // length of the wait, so that it pushes the percentiles up instead of dropping out of
            // them.
            f.missed += 1;
            f.frameMs.push_back(1000);
        }
        pressed.push_back(t0);
        std::this_thread::sleep_for(milliseconds(gapMs));
    }
    if (voiceLog.empty())
        return f;
    const std::vector<long long> stamps = TextStamps(voiceLog);
    for (size_t i = 0; i < pressed.size(); ++i) {
        const long long from = Ns(pressed[i]);
        // A speech call belongs to the press whose span it falls in, from that press up to the
        // next; the last press gets one second. With presses at 0 and 160 ms, a call at 160.3 ms
        // counts for the second as 0.3 ms. A welcome spoken before the first press falls in no
        // span, and a further call within a span is ignored.
        const long long to = i + 1 < pressed.size() ? Ns(pressed[i + 1]) : from + 1000000000LL;
        for (long long s : stamps) {
            if (s >= from && s < to) {
                f.speechMs.push_back(double(s - from) / 1e6);
                break;
            }
        }
    }
    std::string slow;
    for (size_t i = 0; i < f.speechMs.size(); ++i) {
        if (f.speechMs[i] > 1)
            slow += " #" + std::to_string(i + 1) + " " + Format(f.speechMs[i]);
    }
    if (!slow.empty())
        Note("  speech calls over 1 ms (press, ms):" + slow);
    if (f.speechMs.size() != pressed.size())
        Note("  " + std::to_string(pressed.size() - f.speechMs.size()) +
             " presses without a speech call");
    return f;
}

void RunKeys(const Options& o)
{
    const Subjects s = SubjectsFrom(o);
    const int runs = o.number("runs", 10);
    const int presses = o.number("presses", 60);
    const int gap = o.number("gap-ms", 150);
    const std::string voiceLog = o.text("voice-log");
    DisplayPtr display = OpenDisplay();
    // The same condition under which SubjectsFrom tells the floor to write a log, so its log is
    // looked for only when the floor was asked to make one.
    const bool floorSpeaks = !o.text("floor-voice").empty() && !voiceLog.empty();
    std::vector<double> boardP50, boardP99, floorP50, floorP99, speechP50, speechP99;
    std::vector<double> floorSpeechP50, floorSpeechP99, floorSpeechAll;
    std::vector<double> boardAll, floorAll, speechAll;
    int missed = 0;
    // Keeps each run's own percentiles for the table columns and, beside them, all single values
    // for the pooled percentile on which the verdicts rest.
    const auto keep = [](const KeyFigures& f, std::vector<double>& p50, std::vector<double>& p99,
                         std::vector<double>& all, const std::vector<double>& v) {
        p50.push_back(Percentile(v, 0.50));
        p99.push_back(Percentile(v, 0.99));
        all.insert(all.end(), v.begin(), v.end());
        (void)f;
    };
    for (int run = 0; run < runs; ++run) {
        Note("key run " + std::to_string(run + 1) + "/" + std::to_string(runs));
        const auto measureBoard = [&] {
            const KeyFigures f = MeasureKeys(display.get(), s.board, s.log, voiceLog, presses, gap);
            keep(f, boardP50, boardP99, boardAll, f.frameMs);
            // A run without speech calls adds no percentile, so the speech columns can be shorter
            // than the number of runs.
            if (!f.speechMs.empty())
                keep(f, speechP50, speechP99, speechAll, f.speechMs);
            missed += f.missed;
        };
        const auto measureFloor = [&] {
            const KeyFigures f =
                MeasureKeys(display.get(), s.floor, s.log,
                            floorSpeaks ? voiceLog + ".floor" : std::string(), presses, gap);
            keep(f, floorP50, floorP99, floorAll, f.frameMs);
            if (!f.speechMs.empty())
                keep(f, floorSpeechP50, floorSpeechP99, floorSpeechAll, f.speechMs);
        };
        if (run % 2 == 0) {
            measureBoard();
            measureFloor();
        } else {
            measureFloor();
            measureBoard();
        }
    }
    PrintRow({"4a. key → frame showing it, median of run p50", "ms", boardP50, floorP50, "(detail)",
              ""});
    Row p99{
        "4b. key → frame showing it, median of run p99", "ms", boardP99, floorP99, "≤ 16 ms", ""};
    // Within one run of 60 presses the 99th percentile hangs on about the slowest press. Pooled
    // over 10 runs there are 600 values, with about six above it, which makes a steadier figure to
    // judge.
    const double pooled = Percentile(boardAll, 0.99);
    // One missed press fails the goal by itself, even where the percentile stays within 16 ms.
    p99.met = Verdict(pooled <= 16 && missed == 0) + " (p99 of all " +
              std::to_string(boardAll.size()) + " presses " + Format(pooled) + " ms; floor " +
              Format(Percentile(floorAll, 0.99)) + " ms)";
    PrintRow(p99);
    if (voiceLog.empty())
        return;
    PrintRow({"4c. key → GOIME_speechText called, median of run p50", "ms", speechP50,
              floorSpeechP50, "(detail)", ""});
    // The verdict also wants as many speech calls as presses: 599 quick calls for 600 presses miss
    // the goal, since the silent press has no time that could show up in the percentile.
    const double speechPooled = Percentile(speechAll, 0.99);
    PrintRow({"4d. key → GOIME_speechText called, median of run p99", "ms", speechP99,
              floorSpeechP99, "≤ 1 ms",
              Verdict(speechPooled <= 1 && speechAll.size() == boardAll.size()) + " (p99 of all " +
                  std::to_string(speechAll.size()) + " calls " + Format(speechPooled) +
                  " ms; floor " + Format(Percentile(floorSpeechAll, 0.99)) + " ms)"});
}

// ---- a held key, board and floor side by side on two X servers ----

constexpr int RepeatDelayMs = 500;

// Runs both programs at once, each on its own X server with its own held key, so that they are
// measured over the same stretch of time and under the same load on the machine.
void RunHold(const Options& o)
{
    const Subjects s = SubjectsFrom(o);
    const int runs = o.number("runs", 10);
    const int holdSeconds = o.number("seconds", 60);
    const int rate = o.number("rate", 30);
    const int warmSeconds = o.number("warm-seconds", 10);
    const std::string voiceLog = o.text("voice-log");
    const std::string displays[2] = {o.text("display-a"), o.text("display-b")};
    DisplayPtr screens[2] = {OpenDisplay(displays[0]), OpenDisplay(displays[1])};
    std::vector<double> cpu[2], growth[2], rss[2]; // [0] board, [1] floor
    long long repeats = 0, speeches = 0;
    for (int run = 0; run < runs; ++run) {
        Note("held key run " + std::to_string(run + 1) + "/" + std::to_string(runs));
        if (!voiceLog.empty())
            std::remove(voiceLog.c_str());
        // The board takes the first X server in even runs, the second in odd ones.
        const int boardScreen = run % 2;
        std::unique_ptr<ChildProcess> children[2];
        for (int who = 0; who < 2; ++who) {
            // The floor gets whichever server the board does not: in run 1 the board is on screen
            // 1 and the floor on 1 - 1 = 0.
            const int screen = who == 0 ? boardScreen : 1 - boardScreen;
            // A copy, so that the DISPLAY entry added for this run does not pile up in the shared
            // settings and point a later run at the wrong server.
            Program p = who == 0 ? s.board : s.floor;
            p.env.push_back("DISPLAY=" + displays[screen]);
            WaitScreenCleared(screens[screen].get());
            SelectRootMaps(screens[screen].get());
            children[who] =
                std::make_unique<ChildProcess>(std::vector<std::string>{p.path}, p.env, s.log);
            ChildProcess& child = *children[who];
            WaitFirstFrame(screens[screen].get(), seconds(30),
                           [&child] { return child.running(); });
        }
        std::this_thread::sleep_for(milliseconds(1500));
        // The X server repeats the held key itself, as it does for a person.
        for (DisplayPtr& screen : screens)
            SetKeyRepeat(screen.get(), RepeatDelayMs, 1000 / rate);
        // Both waits below are set from this one moment, so the time spent taking readings does
        // not push the end of the hold back.
        const auto start = Clock::now();
        for (DisplayPtr& screen : screens)
            PressKey(screen.get(), XK_space);
        std::this_thread::sleep_until(start + seconds(warmSeconds));
        // The first readings come after the warm-up, so that caches and buffers filled by the
        // first repeats do not count as growth.
        ProcessCounters before[2];
        long rssWarm[2] = {0, 0};
        for (int who = 0; who < 2; ++who) {
            rssWarm[who] = ResidentKiB(children[who]->pid());
            before[who] = Sum(ReadTasks(children[who]->pid()));
        }
        std::this_thread::sleep_until(start + seconds(holdSeconds));
        // The hold must be longer than the warm-up, since the CPU share is divided by this: 60 s
        // less 10 s leaves 50 s.
        const double measured = double(holdSeconds - warmSeconds);
        for (int who = 0; who < 2; ++who) {
            const ProcessCounters after = Sum(ReadTasks(children[who]->pid()));
            const long rssEnd = ResidentKiB(children[who]->pid());
            // Ticks become CPU seconds, then a share of the measured span: at 100 ticks a second,
            // 250 ticks are 2.5 s, which over 50 s is 5 % of a core.
            cpu[who].push_back(100.0 * double(after.ticks - before[who].ticks) / TicksPerSecond() /
                               measured);
            rss[who].push_back(double(rssWarm[who]) / 1024.0);
            // In KiB and signed: a program that gives memory back during the hold has a negative
            // growth.
            growth[who].push_back(double(rssEnd - rssWarm[who]));
        }
        // The servers outlive the programs, so a key left down would go on repeating into the next
        // run.
        for (DisplayPtr& screen : screens)
            ReleaseKey(screen.get(), XK_space);
        // The first repeat comes when the delay ends, hence the 1 added to the whole intervals
        // after it. For 60 s at 30 a second that is (60000 - 500) / 33 + 1 = 1804. The press
        // itself is not counted.
        repeats += (holdSeconds * 1000 - RepeatDelayMs) / (1000 / rate) + 1;
        if (!voiceLog.empty())
            speeches += static_cast<long long>(TextStamps(voiceLog).size());
        // Both programs are let go before the next run, which begins by waiting for each screen to
        // be clear.
        children[0].reset();
        children[1].reset();
    }
    const std::string span =
        "from " + std::to_string(warmSeconds) + " s to " + std::to_string(holdSeconds) + " s";
    PrintRow({"6a. held key at " + std::to_string(rate) + "/s: CPU share " + span, "% of a core",
              cpu[0], cpu[1], "(detail)", ""});
    PrintRow({"6b. held key: resident set at " + std::to_string(warmSeconds) + " s", "MiB", rss[0],
              rss[1], "(detail)", ""});
    // Met when the board's median growth is zero or less, or no larger than the floor's: 40 KiB
    // against 60 KiB passes, as growth that the floor shares is not held against the board.
    std::string growthNote = Verdict(SpreadOf(growth[0]).median <= 0 ||
                                     SpreadOf(growth[0]).median <= SpreadOf(growth[1]).median);
    if (!voiceLog.empty())
        growthNote += " (" + std::to_string(speeches) + " speech calls for " +
                      std::to_string(repeats) + " repeats expected, the welcome included)";
    PrintRow({"6c. held key: resident set growth " + span, "KiB", growth[0], growth[1], "no growth",
              growthNote});
}

// ---- a drag through real X input ----

struct XDragFigures {
    double cpuUsPerMove = 0;
    double cpuPercent = 0;
    double lagMs = 0;
};

// Drags the first shape with a pressed button at a fixed rate of moves, then waits for it to show
// at the last position. CPU time is read around the drag alone, after the program has started and
// the shape has been taken hold of.
XDragFigures MeasureXDrag(Display* display, const Program& program, const std::string& log,
                          int rate, int moves)
{
    WaitScreenCleared(display);
    SelectRootMaps(display);
    ChildProcess child({program.path}, program.env, log);
    WaitFirstFrame(display, seconds(30), [&child] { return child.running(); });
    std::this_thread::sleep_for(milliseconds(1500));
    // Round the first shape's middle along a circle, one degree a move,
    // ending half way round, where the shape then shows.
    const auto at = [](int k, int& x, int& y) {
        // The circle has radius 100 and passes through the starting point, so the drag begins
        // without a jump: k = 0 is the start itself, k = 90 lies 100 right and 100 down, and k =
        // 180 lies 200 to the right at the starting height.
        const double a = 2 * 3.14159265358979 * k / 360.0;
        x = FirstShapeX + 100 - int(std::lround(100 * std::cos(a)));
        y = FirstShapeY + int(std::lround(100 * std::sin(a)));
    };
    MovePointer(display, FirstShapeX, FirstShapeY);
    // The pauses before and after the press give the program time to see the pointer arrive and
    // the button go down before moves stream in.
    std::this_thread::sleep_for(milliseconds(100));
    PressButton(display, true);
    std::this_thread::sleep_for(milliseconds(100));
    const ProcessCounters before = Sum(ReadTasks(child.pid()));
    const auto start = Clock::now();
    const auto period = std::chrono::nanoseconds(1000000000LL / rate);
    int x = 0, y = 0;
    for (int k = 1; k <= moves; ++k) {
        // Each move has its own time counted from the start, so one late move does not delay the
        // rest; those overdue go out at once. At 1000 moves a second, 5220 moves take 5.22 s.
        std::this_thread::sleep_until(start + k * period);
        at(k, x, y);
        MovePointer(display, x, y);
    }
    const auto last = Clock::now();
    XDragFigures f;
    Clock::time_point seen;
    const bool shown = WaitColourAt(display, x, y, RedRgb, seconds(2), seen);
    // A shape that does not show at the end point within the two seconds is entered as 2000 ms,
    // which keeps the failure in the median.
    f.lagMs = shown ? Ms(seen - last) : 2000;
    // Read after the wait for the shape, so that the work a program still had queued when the
    // moves ended is charged to it as well.
    const ProcessCounters after = Sum(ReadTasks(child.pid()));
    PressButton(display, false);
    const double cpuSeconds = double(after.ticks - before.ticks) / TicksPerSecond();
    f.cpuUsPerMove = cpuSeconds / moves * 1e6;
    // The time here ends with the last move, while the CPU time runs on until the shape shows, so
    // a program that falls behind is pushed towards 100 and past it. With 261 ticks at 100 a
    // second over 5.22 s, the share is 50 % and a move costs 500 µs.
    f.cpuPercent = 100 * cpuSeconds / std::chrono::duration<double>(last - start).count();
    return f;
}

void RunXDrag(const Options& o)
{
    const Subjects s = SubjectsFrom(o);
    const int runs = o.number("runs", 10);
    const int rate = o.number("rate", 1000);
    const int moves = o.number("moves", 5220); // 14.5 rounds: the end is half way round
    DisplayPtr display = OpenDisplay();
    std::vector<XDragFigures> board, floor;
    for (int run = 0; run < runs; ++run) {
        Note("X drag run " + std::to_string(run + 1) + "/" + std::to_string(runs));
        if (run % 2 == 0)
            board.push_back(MeasureXDrag(display.get(), s.board, s.log, rate, moves));
        floor.push_back(MeasureXDrag(display.get(), s.floor, s.log, rate, moves));
        if (run % 2 != 0)
            board.push_back(MeasureXDrag(display.get(), s.board, s.log, rate, moves));
    }
    const auto column = [](const std::vector<XDragFigures>& v, double XDragFigures::*field) {
        std::vector<double> values;
        for (const XDragFigures& f : v)
            values.push_back(f.*field);
        return values;
    };
    const std::string at = " (XTest, " + std::to_string(rate) + " moves/s)";
    PrintRow({"5g. drag: CPU per pointer move" + at, "µs",
              column(board, &XDragFigures::cpuUsPerMove),
              column(floor, &XDragFigures::cpuUsPerMove), "(detail)", ""});
    const double share = SpreadOf(column(board, &XDragFigures::cpuPercent)).median;
    const double lag = SpreadOf(column(board, &XDragFigures::lagMs)).median;
    // Keeping up takes both conditions: a program may use little CPU and still trail the pointer,
    // so the lag is checked along with the share.
    PrintRow({"5h. drag: CPU share" + at, "% of a core", column(board, &XDragFigures::cpuPercent),
              column(floor, &XDragFigures::cpuPercent), "< 100 (keeps up)",
              Verdict(share < 100 && lag <= 16)});
    PrintRow({"5i. drag: last move → frame showing the shape there" + at, "ms",
              column(board, &XDragFigures::lagMs), column(floor, &XDragFigures::lagMs), "≤ 16 ms",
              Verdict(lag <= 16)});
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // Without arguments the command is empty and matches none of the names, so the usage text
        // is thrown and printed below.
        const std::string command = argc > 1 ? argv[1] : "";
        // Options are read before the command is looked at, so a malformed name ends the probe
        // before a program is started.
        const Options options = Parse(argc, argv);
        if (command == "header")
            PrintHeader();
        else if (command == "startup")
            RunStartup(options);
        else if (command == "keys")
            RunKeys(options);
        else if (command == "xdrag")
            RunXDrag(options);
        else if (command == "hold")
            RunHold(options);
        else
            throw std::runtime_error(
                "usage: board_probe header|startup|keys|xdrag|hold --name value ...");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "board_probe: %s\n", error.what());
        return 1;
    }
    return 0;
}
