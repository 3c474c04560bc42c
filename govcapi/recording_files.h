// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace govcapi
{

// The platform's side of the recordings: where they live and how a file is read.

struct RecordingFolder {
    std::string path; // UTF-8
    // The folder every account reads: its files count only while nobody but
    // root (the administrators) and the reader could change them.
    bool shared = false;
};

// The user's own folder first, then the one for every account:
// $XDG_DATA_HOME/pindoro/voice and /usr/local/share/pindoro/voice on Linux,
// %APPDATA%\Pindoro\voice and %ProgramData%\Pindoro\voice on Windows.
std::vector<RecordingFolder> RecordingFolders();

struct FileBytes {
    std::string bytes;
    bool missing = false;
    // Empty when the file was read whole; otherwise why not.
    std::string problem;
};

// Reads a plain file of at most `maxBytes`, never waiting on a device or a
// pipe; a longer one is refused before anything is read.
FileBytes ReadWholeFile(const std::string& path, std::size_t maxBytes);

std::string InFolder(const std::string& folder, const std::string& name);

} // namespace govcapi
