// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stop_watch.h"

StopWatch::StopWatch() = default;
StopWatch::~StopWatch() = default;

void TellStopWatch(uint32_t /*window*/) {}
