// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace govcapi
{

// A family's recordings of the board's texts: a folder of WAV files, one a
// text, and an index naming which file holds which text. The recorder writes
// them; a person can also fill a folder by hand.

// The index in each folder: UTF-8 lines `TEXT = FILE`; blank lines and lines
// starting with '#' are ignored.
inline constexpr const char* IndexFileName = "index.txt";

// The one format played: PCM WAV, mono, 16-bit, at the synthetic voice's own
// rate, so that recorded and synthesised phrases share the open device.
inline constexpr int RecordingSampleRate = 22050;
inline constexpr int RecordingChannels = 1;
inline constexpr int RecordingBits = 16;

// The longest recording played; a longer one is refused whole.
inline constexpr int MaxRecordingSeconds = 20;
inline constexpr std::size_t MaxRecordingSamples =
    std::size_t(MaxRecordingSeconds) * RecordingSampleRate;
// Headers and the chunks a sound editor adds on top of the samples.
inline constexpr std::size_t KiB = 1024;
inline constexpr std::size_t MaxWavFileBytes = MaxRecordingSamples * 2 + 64 * KiB;
inline constexpr std::size_t MaxIndexBytes = 64 * KiB;
// More entries than the board has texts, by far; the rest of an index is ignored.
inline constexpr std::size_t MaxIndexEntries = 256;

} // namespace govcapi
