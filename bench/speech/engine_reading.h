// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the engine says it spoke: a text synthesised through the board's
// espeak-ng with the library's own voice setup, its samples and where each
// word starts (espeak-ng's word events); and where that reading lies in a
// capture of the same text heard at the sink.

#include <cstdint>
#include <string>
#include <vector>

namespace tone
{

struct EngineWord {
    long sample;   // where the word starts, from the reading's first sample
    int syllables; // a Han character, a digit or a pinyin syllable: 1; a Latin word: its vowel
                   // groups
};

struct EngineReading {
    std::vector<std::int16_t> samples;
    std::vector<EngineWord> words;
};

// Synthesises each text (UTF-8, as the board gives it) in this process, with
// espeak-ng's defaults or the library's tuning; empty readings when the
// engine does not start. espeak-ng starts once a process: call once.
std::vector<EngineReading> ReadWithEngine(const std::vector<std::string>& texts, bool tuned);

// The readings kept in two files: the samples one after another in `raw`,
// and a line a reading in `raw`.words: its first and last byte, then
// "sample:syllables" a word.
bool WriteReadings(const std::vector<EngineReading>& readings, const std::string& raw);
std::vector<EngineReading> ReadReadings(const std::string& raw);

// Where `reading` starts in `heard` (a sample index, negative when `heard`
// lacks its beginning): the best match of their loudness envelopes, then of
// the samples themselves. A gain, a fade-in or a little noise do not move it.
long Align(const std::vector<std::int16_t>& reading, const std::vector<std::int16_t>& heard);

} // namespace tone
