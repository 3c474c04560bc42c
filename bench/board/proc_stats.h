// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// One thread's counters from /proc/<pid>/task/<tid>/.
struct TaskCounters {
    pid_t tid = 0;
    std::string name;
    long long ticks = 0;     // utime + stime, in clock ticks
    long long voluntary = 0; // context switches: sleeps that ended
    long long involuntary = 0;
};

std::vector<TaskCounters> ReadTasks(pid_t pid);

// Sums over every thread, and the number of threads.
struct ProcessCounters {
    long long ticks = 0;
    long long switches = 0;
    int threads = 0;
};
ProcessCounters Sum(const std::vector<TaskCounters>& tasks);

// What changed between two readings, thread by thread ("name:+ticks/+switches"),
// for threads that did anything; empty when none did.
std::string ActiveThreads(const std::vector<TaskCounters>& before,
                          const std::vector<TaskCounters>& after);

// VmRSS of the process, in KiB.
long ResidentKiB(pid_t pid);

double TicksPerSecond();
