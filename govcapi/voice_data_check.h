// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace govcapi
{

// What is wrong with espeak-ng's voice data in `folder` (a narrow path, opened
// as espeak-ng opens it), in a few words; empty when it can be read safely.
// espeak-ng trusts its data: a missing or unreadable file ends its start, a
// damaged one makes it read out of bounds. A folder holding a manifest
// (ours) is checked file by file against it, size and SHA-256; every folder,
// a system's too, has the files espeak-ng reads at start checked for their
// shape as far as they show it.
std::string VoiceDataProblem(const std::string& folder);

// The manifest in the data folder: a line a file, "<sha256> <size> <path>",
// the path relative to the folder with '/' between its parts
// (scripts/voice-data-manifest.sh writes it).
inline constexpr const char* ManifestFileName = "govcapi-manifest";

} // namespace govcapi
