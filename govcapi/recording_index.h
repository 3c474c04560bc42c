// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace govcapi
{

struct IndexEntry {
    std::string text; // UTF-8, as the board's text reads
    std::string file; // a plain file name in the index's own folder
};

struct RecordingIndex {
    std::vector<IndexEntry> entries;
    // One line each for the lines that were ignored, by number.
    std::vector<std::string> problems;
};

// Reads an index's UTF-8 text, `TEXT = FILE` a line (see recording_format.h).
// A file name that leaves the folder (a path, "..") or does not end in
// ".wav" is refused; a later line for the same text replaces an earlier one.
RecordingIndex ParseIndex(std::string_view utf8);

// How an index spells an entry.
std::string IndexLine(const IndexEntry& entry);

} // namespace govcapi
