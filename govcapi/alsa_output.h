// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "govcapi/audio_output.h"

#include <chrono>
#include <memory>

namespace govcapi
{

// ALSA's default device (on a desktop, usually routed on to PulseAudio or
// PipeWire). libasound is loaded when first needed, so that a machine
// without it is simply silent.
std::unique_ptr<AudioOutput> MakeAlsaOutput();

// After a device failed to open, the next try waits this long, so a machine
// without sound does not retry, and log, for every phrase.
inline constexpr std::chrono::seconds AlsaRetryDelay{2};

} // namespace govcapi
