// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "proc_stats.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace
{

// Reads per-thread CPU time and context switches from Linux's /proc and turns them into totals and
// differences. ReadTasks lists a process's threads and has ReadTask parse each one; a single
// reading goes to Sum, a pair to ActiveThreads. The counters only grow, so a figure for a stretch
// of time needs a reading at both ends. A thread that ends before its files are opened keeps zero
// counters.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The colon must follow the name directly, so a longer field with the same beginning does not
// match. stoll skips the leading blanks and stops at the unit: "VmRSS:  1234 kB" gives 1234. A
// missing file or field gives 0.
long long StatusField(const std::string& path, const std::string& field)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, field.size(), field) == 0 && line.size() > field.size() &&
            line[field.size()] == ':')
            return std::stoll(line.substr(field.size() + 1));
    }
    return 0;
}

TaskCounters ReadTask(pid_t pid, pid_t tid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid);
    TaskCounters task;
    task.tid = tid;
    std::ifstream stat(dir + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name is in parentheses and may hold spaces: fields count from the last ')'.
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return task;
    task.name = text.substr(open + 1, close - open - 1);
    // Skips the ')' and the space after it, so the first field read is number 3. From "12 (a) b) S
    // 1" the name is "a) b" and the rest starts at "S".
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    // After the name: state(3) ... utime(14) stime(15).
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14 || i == 15)
            task.ticks += std::stoll(field);
    }
    task.voluntary = StatusField(dir + "/status", "voluntary_ctxt_switches");
    task.involuntary = StatusField(dir + "/status", "nonvoluntary_ctxt_switches");
    return task;
}

} // namespace

std::vector<TaskCounters> ReadTasks(pid_t pid)
{
    std::vector<TaskCounters> tasks;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    const std::unique_ptr<DIR, DirCloser> list(opendir(dir.c_str()));
    if (!list)
        return tasks;
    while (const dirent* entry = readdir(list.get())) {
        // Leaves out "." and ".."; the other entries are thread ids, which stol can parse.
        if (entry->d_name[0] == '.')
            continue;
        tasks.push_back(ReadTask(pid, static_cast<pid_t>(std::stol(entry->d_name))));
    }
    return tasks;
}

ProcessCounters Sum(const std::vector<TaskCounters>& tasks)
{
    ProcessCounters sum;
    for (const TaskCounters& t : tasks) {
        sum.ticks += t.ticks;
        sum.switches += t.voluntary + t.involuntary;
        sum.threads += 1;
    }
    return sum;
}

std::string ActiveThreads(const std::vector<TaskCounters>& before,
                          const std::vector<TaskCounters>& after)
{
    std::string out;
    for (const TaskCounters& a : after) {
        // A thread missing from `before` is compared with zeros, so a new one shows all it has
        // done. A thread gone by `after` is not listed.
        TaskCounters b;
        for (const TaskCounters& candidate : before) {
            if (candidate.tid == a.tid)
                b = candidate;
        }
        const long long ticks = a.ticks - b.ticks;
        const long long switches = a.voluntary + a.involuntary - b.voluntary - b.involuntary;
        if (ticks == 0 && switches == 0)
            continue;
        if (!out.empty())
            out += ' ';
        out += a.name + ":+" + std::to_string(ticks) + "/+" + std::to_string(switches);
    }
    return out;
}

long ResidentKiB(pid_t pid)
{
    return static_cast<long>(StatusField("/proc/" + std::to_string(pid) + "/status", "VmRSS"));
}

double TicksPerSecond()
{
    // Divides ticks into seconds: at 100 a second, 250 ticks are 2.5 s.
    return static_cast<double>(sysconf(_SC_CLK_TCK));
}
