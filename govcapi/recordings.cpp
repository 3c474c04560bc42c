// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/recordings.h"

#include "govcapi/recording_format.h"
#include "govcapi/recording_index.h"
#include "govcapi/voice_log.h"
#include "govcapi/wav_file.h"
#include "platform/trusted_file.h"

#include <algorithm>

namespace govcapi
{
namespace
{

// All recordings together; past it, further ones are synthesised.
constexpr std::size_t MaxRecordingsBytes = 64u << 20;
// The engine's own chunk, about 50 ms.
constexpr std::size_t ChunkSamples = RecordingSampleRate / 20;

} // namespace

// Fills byText_ from the folders in the order given and hands kept samples out for playing. For
// each folder the index is read, checked and parsed, and then the files it names are read and
// parsed in turn. A bad file costs only its own entry, while a bad index costs the folder. The
// running total bytes_ spans all folders, so earlier ones also come first in the use of memory.
void Recordings::Load(const std::vector<RecordingFolder>& folders)
{
    for (const RecordingFolder& folder : folders)
        LoadFolder(folder);
}

bool Recordings::Trusted(const RecordingFolder& folder, const std::string& path) const
{
    if (!folder.shared || OnlyOwnerCanChange(path))
        return true;
    LogLine(path + " skipped: someone other than root and this user could change it");
    return false;
}

void Recordings::LoadFolder(const RecordingFolder& folder)
{
    const std::string indexPath = InFolder(folder.path, IndexFileName);
    const FileBytes indexFile = ReadWholeFile(indexPath, MaxIndexBytes);
    // Tested before the problem text, which is set for a missing file too, so that a folder
    // without an index is passed over without a log line.
    if (indexFile.missing)
        return;
    if (!indexFile.problem.empty()) {
        LogLine("recordings in " + folder.path + " skipped: " + indexPath + ": " +
                indexFile.problem);
        return;
    }
    if (!Trusted(folder, indexPath))
        return;
    const RecordingIndex index = ParseIndex(indexFile.bytes);
    for (const std::string& problem : index.problems) {
        std::string line = indexPath;
        line.append(": ").append(problem).append(", ignored");
        LogLine(line);
    }
    for (const IndexEntry& entry : index.entries) {
        // An earlier folder has already supplied this text, so the file is not even read. A text
        // whose earlier file was refused is not in the map and can still be filled from here.
        if (byText_.count(entry.text))
            continue;
        const std::string path = InFolder(folder.path, entry.file);
        const FileBytes file = ReadWholeFile(path, MaxWavFileBytes);
        // A read failure is carried over as the WAV's problem, so one branch below logs both
        // kinds.
        WavSamples wav = file.problem.empty() ? ParseWav(file.bytes) : WavSamples{{}, file.problem};
        // Samples take two bytes each. A recording that does not fit leaves the total as it was,
        // so a shorter one after it may still be kept.
        if (wav.problem.empty() && bytes_ + 2 * wav.samples.size() > MaxRecordingsBytes)
            wav.problem = "the recordings together are too long";
        if (!wav.problem.empty()) {
            LogLine(path + " skipped (" + wav.problem + "): " + entry.text + " is synthesised");
            continue;
        }
        if (!Trusted(folder, path))
            continue;
        // Counted before the move, which takes the samples out of the vector.
        bytes_ += 2 * wav.samples.size();
        byText_.emplace(entry.text, std::move(wav.samples));
    }
}

// The pointer refers into the map, whose elements stay in place when others are added, so it holds
// as long as the entry does.
const std::vector<std::int16_t>* Recordings::Find(const std::string& utf8) const
{
    const auto found = byText_.find(utf8);
    return found == byText_.end() ? nullptr : &found->second;
}

bool PlayRecording(const std::vector<std::int16_t>& samples,
                   const std::function<bool(const std::int16_t*, std::size_t)>& sink)
{
    // A chunk is 1102 samples, so 2500 samples go out as 1102, 1102 and 296. An empty recording
    // returns true without calling the sink.
    for (std::size_t at = 0; at < samples.size(); at += ChunkSamples) {
        if (!sink(samples.data() + at, std::min(ChunkSamples, samples.size() - at)))
            return false;
    }
    return true;
}

} // namespace govcapi
