// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "govcapi/audio_output.h"

#include <chrono>
#include <memory>

namespace govcapi
{

// Windows' default sound device through waveOut.
std::unique_ptr<AudioOutput> MakeWaveOutOutput();

// After a device failed to open, the next try waits this long, so a machine
// without sound does not retry for every phrase.
inline constexpr std::chrono::seconds WaveOutRetryDelay{2};

} // namespace govcapi
