// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// A program started for one measurement; ended (TERM, then KILL) and reaped
// when the handle goes.
class ChildProcess
{
public:
    // Starts `argv` with `extraEnv` ("NAME=value") added to this environment;
    // its output goes to `logPath` (appended).
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                 const std::string& logPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};
