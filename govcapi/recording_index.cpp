// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "govcapi/recording_index.h"

#include "govcapi/recording_format.h"

#include <algorithm>

namespace govcapi
{
namespace
{

// Turns an index's text into entries and spells an entry back as a line. ParseIndex takes one line
// at a time, splits it, trims both sides and keeps it if the text is not empty and PlainWavName
// accepts the file. A refused line becomes a problem and parsing goes on. The views point into the
// caller's buffer until an entry is stored as strings. Trimming includes the carriage return, so
// files with Windows line ends parse alike.
std::string_view Trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Something must stand before the suffix, and a leading dot is refused, which covers "..".
// Separators and the colon are refused so that the name cannot lead to another folder or drive.
// The suffix is compared without regard to ASCII case: "A.WAV" passes.
bool PlainWavName(std::string_view name)
{
    constexpr std::string_view Suffix = ".wav";
    if (name.size() <= Suffix.size() || name.front() == '.')
        return false;
    if (name.find_first_of("/\\:") != std::string_view::npos)
        return false;
    std::string tail(name.substr(name.size() - Suffix.size()));
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return tail == Suffix;
}

} // namespace

RecordingIndex ParseIndex(std::string_view utf8)
{
    RecordingIndex index;
    // A byte-order mark, which Windows' Notepad may write.
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
        utf8.remove_prefix(3);
    int number = 0;
    // Comments and refused lines do not count towards the limit, but they do count in the line
    // numbers reported.
    while (!utf8.empty() && index.entries.size() < MaxIndexEntries) {
        const std::size_t end = std::min(utf8.find('\n'), utf8.size());
        const std::string_view line = Trimmed(utf8.substr(0, end));
        // The last line may lack a newline; end + 1 would then lie past the end of the view.
        utf8.remove_prefix(std::min(end + 1, utf8.size()));
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        // Splitting at the last equals sign lets a text contain one: `1+1=2 = sum.wav` gives the
        // text `1+1=2`.
        const std::size_t equals = line.rfind('=');
        const std::string_view text =
            equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, equals));
        const std::string_view file = equals == std::string_view::npos
                                          ? std::string_view()
                                          : Trimmed(line.substr(equals + 1));
        if (text.empty() || !PlainWavName(file)) {
            index.problems.push_back("line " + std::to_string(number) + " is no `TEXT = FILE.wav`");
            continue;
        }
        const auto same = std::find_if(index.entries.begin(), index.entries.end(),
                                       [&](const IndexEntry& e) { return e.text == text; });
        // Erasing before appending keeps texts unique, so one match is all there can be; the
        // replacement moves to the end of the list.
        if (same != index.entries.end())
            index.entries.erase(same);
        index.entries.push_back({std::string(text), std::string(file)});
    }
    return index;
}

std::string IndexLine(const IndexEntry& entry)
{
    return entry.text + " = " + entry.file;
}

} // namespace govcapi
