// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stop_watch.h"

#include "platform/unique_fd.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int LookEveryMs = 250;
constexpr auto StoppedFor = std::chrono::seconds(2);

std::atomic<int> boardEnd{-1};
pid_t watcher = -1;

struct CloseDir {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Whether every thread of `pid` stands stopped, by a signal or by a tracer.
// A tracer that stops the main thread alone leaves the watchdog thread to
// let go.
bool StoppedWhole(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::unique_ptr<DIR, CloseDir> dir(opendir(tasks.c_str()));
    if (!dir)
        return false;
    bool any = false;
    while (const dirent* entry = readdir(dir.get())) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t name = line.rfind(')'); // the name may hold spaces and brackets
        if (name == std::string::npos || name + 2 >= line.size())
            return false;
        const char state = line[name + 2];
        if (state != 'T' && state != 't')
            return false;
        any = true;
    }
    return any;
}

void EndConnectionOf(uint32_t window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) {
        xcb_kill_client(connection, window);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
}

[[noreturn]] void Watch(int end, pid_t board)
{
    uint32_t held = 0;
    bool stopped = false; // since stoppedSince
    Clock::time_point stoppedSince;
    for (;;) {
        if (getppid() != board)
            _exit(0);
        pollfd told{end, POLLIN, 0};
        const int ready = poll(&told, 1, LookEveryMs);
        if (ready > 0) {
            uint32_t window = 0;
            const ssize_t got = recv(end, &window, sizeof window, 0);
            if (got == 0 || (got < 0 && errno != EINTR))
                _exit(0); // the board has ended
            if (got == sizeof window)
                held = window;
            stopped = false;
            continue;
        }
        if (held == 0 || !StoppedWhole(board)) {
            stopped = false;
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (!stopped) {
            stopped = true;
            stoppedSince = now;
        } else if (now - stoppedSince >= StoppedFor) {
            EndConnectionOf(held);
            held = 0;
            stopped = false;
        }
    }
}

// In the watcher: out of the board's session, so that a stop of the board's
// process group (Ctrl+Z in a terminal) leaves it running; killed as soon as
// the board ends, however it ends.
void BecomeWatcher(int end, pid_t board)
{
    setsid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    prctl(PR_SET_NAME, "pindoro-watch");
    const int nothing = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd)
        dup2(nothing, fd);
    if (nothing > 2)
        close(nothing);
    Watch(end, board);
}

} // namespace

StopWatch::StopWatch()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    UniqueFd board(ends[0]);
    UniqueFd watching(ends[1]);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        board.reset();
        BecomeWatcher(watching.get(), parent);
    }
    if (child < 0)
        return;
    watcher = child;
    boardEnd = board.release();
}

StopWatch::~StopWatch()
{
    const int end = boardEnd.exchange(-1);
    if (end >= 0)
        close(end);
    if (watcher > 0) {
        kill(watcher, SIGKILL);
        waitpid(watcher, nullptr, 0);
        watcher = -1;
    }
}

void TellStopWatch(uint32_t window)
{
    const int end = boardEnd.load();
    if (end >= 0)
        send(end, &window, sizeof window, MSG_NOSIGNAL | MSG_DONTWAIT);
}
