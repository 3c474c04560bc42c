// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "govcapi/recording_files.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace govcapi
{

// The family's recordings of texts, read once into memory, so that a file
// changed or removed while the board runs is never read half-written; the
// board hears a replaced recording from its next start.
class Recordings
{
public:
    // Reads every folder's index and files; the first folder that has a
    // usable recording of a text wins. A file that cannot be used is left out
    // with one line in the log, and its text is synthesised.
    void Load(const std::vector<RecordingFolder>& folders);

    // The samples of `utf8`'s recording, at RecordingSampleRate; null without one.
    const std::vector<std::int16_t>* Find(const std::string& utf8) const;
    std::size_t size() const { return byText_.size(); }

private:
    void LoadFolder(const RecordingFolder& folder);
    bool Trusted(const RecordingFolder& folder, const std::string& path) const;

    std::map<std::string, std::vector<std::int16_t>> byText_;
    std::size_t bytes_ = 0;
};

// Hands `samples` to `sink` a chunk at a time, as the engine hands its own;
// false when the sink cut it short.
bool PlayRecording(const std::vector<std::int16_t>& samples,
                   const std::function<bool(const std::int16_t*, std::size_t)>& sink);

} // namespace govcapi
