// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a phrase sounds like, tone by tone: each syllable's pitch contour on
// Chao's five levels, the syllables where the engine says it spoke them (or,
// without that, found from the sound itself), and the phrase's span, rate
// and loudness.

#include "pitch_track.h"

#include <string>
#include <vector>

namespace tone
{

// A syllable's expected tone, tone sandhi applied: 1-5, 0 for a syllable of
// a Latin word (not scored); a third tone at the phrase's end is full (214).
struct Expected {
    int tone;
    bool full;
};

// The syllables of a Latin word as the expected tones count them: its vowel
// groups, at least one.
int VowelGroups(const std::string& word);

// The tones of a pinyin line ("fen3 hong2 se4"); "*" stands for a Latin
// word, whose syllables are counted by its vowel groups.
std::vector<Expected> ExpectedTones(const std::string& pinyin, const std::string& text);

struct Syllable {
    double startSemitone = 0, minSemitone = 0, maxSemitone = 0, endSemitone = 0;
    double minAt = 0; // where the lowest point lies, 0-1
    std::string chao; // "35", "214"
    bool onTone = false;
    bool voicedToEnd = true;
};

// A syllable's samples [begin, end) in the phrase.
struct SampleSpan {
    long begin, end;
};

struct Phrase {
    std::vector<Syllable> syllables;
    bool fromEngine = false; // the syllables where the engine spoke them
    int foundSyllables = 0;  // from pauses and loudness dips alone
    std::vector<double> voicedSemitones;
    double spanSemitones = 0;
    double syllablesPerSecond = 0;
    double soundingSeconds = 0;
    double loudnessDbfs = -120; // govcapi::SoundingLevelDbfs, the speaker's measure
    double peakDbfs = -120;
};

// Measures the phrase and its syllables: at `spoken`, one span a syllable
// expected, or else as found from the sound. Grade lays the Chao levels
// over [lowSemitone, highSemitone], the speaker's range.
Phrase Measure(const std::vector<std::int16_t>& samples, int sampleRate,
               const std::vector<Expected>& expected, const std::vector<SampleSpan>& spoken = {});
void Grade(Phrase& phrase, const std::vector<Expected>& expected, double lowSemitone,
           double highSemitone);

// The value below which `share` (0-1) of the values lie.
double Quantile(std::vector<double> values, double share);

} // namespace tone
