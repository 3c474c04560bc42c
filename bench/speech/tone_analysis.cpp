// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tone_analysis.h"

#include "govcapi/loudness.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace tone
{
namespace
{

using testing::PitchFrame;

// Frames more than this below the phrase's loudest are not part of its sound.
constexpr double SoundingBelowPeakDb = 35;
// Silence laid after a phrase before its pitch is tracked.
constexpr double TrailingSilenceSeconds = 0.1;
// Voiced frames more than this below it are too faint to carry a tone (the
// engine's murmur before a phrase's first consonant).
constexpr double ToneBelowPeakDb = 25;
// A dip in loudness this deep inside a voiced stretch parts two syllables.
constexpr double SyllableDipDb = 3;
// A voiced stretch shorter than this is a consonant's, not a syllable's.
constexpr int ShortestSyllableFrames = 8;
// Frames this close to a spoken syllable's edges hear some of its neighbour
// through the pitch tracker's window.
constexpr double SpokenEdgeSeconds = 0.010;
// Past a syllable found from the sound, frames still heard as its end.
constexpr int FoundTailFrames = 6;

struct Span {
    int begin, end; // frames [begin, end)
};

std::vector<double> Smoothed(const std::vector<PitchFrame>& frames)
{
    std::vector<double> db(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        double sum = 0;
        int n = 0;
        for (std::size_t j = i >= 2 ? i - 2 : 0; j <= i + 2 && j < frames.size(); ++j, ++n)
            sum += frames[j].dbfs;
        db[i] = sum / n;
    }
    return db;
}

// Voiced stretches, a gap of a frame or two bridged.
std::vector<Span> VoicedRuns(const std::vector<PitchFrame>& frames)
{
    std::vector<Span> runs;
    int begin = -1, lastVoiced = -10;
    for (int i = 0; i < int(frames.size()); ++i) {
        if (frames[i].hz <= 0)
            continue;
        if (begin < 0 || i - lastVoiced > 6) {
            if (begin >= 0)
                runs.push_back({begin, lastVoiced + 1});
            begin = i;
        }
        lastVoiced = i;
    }
    if (begin >= 0)
        runs.push_back({begin, lastVoiced + 1});
    runs.erase(
        std::remove_if(runs.begin(), runs.end(), [](const Span& s) { return s.end - s.begin < 3; }),
        runs.end());
    return runs;
}

struct Dip {
    int run, at;
    double depth;
};

// The deepest loudness dip inside a run, with a syllable's length either side.
Dip DeepestDip(const std::vector<double>& db, const Span& run, int index)
{
    Dip best{index, -1, 0};
    for (int i = run.begin + ShortestSyllableFrames; i < run.end - ShortestSyllableFrames; ++i) {
        if (db[i] > db[i - 1] || db[i] > db[i + 1])
            continue;
        const double left = *std::max_element(db.begin() + run.begin, db.begin() + i);
        const double right = *std::max_element(db.begin() + i + 1, db.begin() + run.end);
        const double depth = std::min(left, right) - db[i];
        if (depth > best.depth)
            best = {index, i, depth};
    }
    return best;
}

// Splits runs at their deepest dips while `wanted` is more than the count
// (or while a dip is deeper than `minDepth`, with wanted 0).
void SplitAtDips(std::vector<Span>& runs, const std::vector<double>& db, std::size_t wanted,
                 double minDepth)
{
    while (wanted == 0 || runs.size() < wanted) {
        Dip best{-1, -1, 0};
        for (int r = 0; r < int(runs.size()); ++r) {
            const Dip dip = DeepestDip(db, runs[r], r);
            if (dip.at >= 0 && dip.depth > best.depth)
                best = dip;
        }
        if (best.at < 0 || best.depth < minDepth)
            return;
        const Span run = runs[best.run];
        runs[best.run] = {run.begin, best.at};
        runs.insert(runs.begin() + best.run + 1, {best.at, run.end});
    }
}

// The syllables' voiced parts: pauses and voicing first, then loudness dips;
// extra fragments (a voiced consonant apart from its vowel) merged into
// their nearest neighbour.
std::vector<Span> Syllables(const std::vector<PitchFrame>& frames, std::size_t wanted, int& found)
{
    const std::vector<double> db = Smoothed(frames);
    std::vector<Span> runs = VoicedRuns(frames);
    std::vector<Span> byDips = runs;
    SplitAtDips(byDips, db, 0, SyllableDipDb);
    found = int(std::count_if(byDips.begin(), byDips.end(), [](const Span& s) {
        return s.end - s.begin >= ShortestSyllableFrames;
    }));
    SplitAtDips(runs, db, wanted, 0.5);
    while (runs.size() > wanted && runs.size() > 1) {
        const auto shortest = std::min_element(runs.begin(), runs.end(), [](auto& a, auto& b) {
            return a.end - a.begin < b.end - b.begin;
        });
        const std::size_t i = std::size_t(shortest - runs.begin());
        const bool toLeft = i + 1 == runs.size() || (i > 0 && runs[i].begin - runs[i - 1].end <=
                                                                  runs[i + 1].begin - runs[i].end);
        if (toLeft)
            runs[i - 1].end = runs[i].end;
        else
            runs[i + 1].begin = runs[i].begin;
        runs.erase(runs.begin() + long(i));
    }
    return runs;
}

double Mean(const std::vector<double>& v, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += v[i];
    return to > from ? sum / double(to - from) : 0;
}

Syllable Contour(const std::vector<PitchFrame>& frames, const Span& span, int tail,
                 double phraseLoudest)
{
    std::vector<double> st;
    for (int i = span.begin; i < span.end; ++i) {
        if (frames[i].hz > 0 && frames[i].dbfs > phraseLoudest - ToneBelowPeakDb)
            st.push_back(testing::Semitones(frames[i].hz));
    }
    Syllable s;
    if (st.size() < 3)
        return s;
    const std::vector<double> clean = testing::WithoutOctaveSlips(st);
    const std::size_t edge = std::max<std::size_t>(1, clean.size() / 5);
    s.startSemitone = Mean(clean, 0, edge);
    s.endSemitone = Mean(clean, clean.size() - edge, clean.size());
    const auto low = std::min_element(clean.begin(), clean.end());
    s.minSemitone = *low;
    s.minAt = double(low - clean.begin()) / double(clean.size() - 1);
    s.maxSemitone = *std::max_element(clean.begin(), clean.end());
    // A fall is voiced to its end when its loud part ends no later than its
    // voicing does.
    int lastLoud = span.begin, lastVoiced = span.begin;
    const int limit = std::min<int>(int(frames.size()), span.end + tail);
    for (int i = span.begin; i < limit; ++i) {
        if (frames[i].dbfs > phraseLoudest - 20)
            lastLoud = i;
        if (frames[i].hz > 0)
            lastVoiced = i;
    }
    s.voicedToEnd = lastLoud - lastVoiced <= 2;
    return s;
}

char Level(double semitone, double low, double high)
{
    const double level = 1 + 4 * (semitone - low) / std::max(1.0, high - low);
    return char('0' + std::clamp(int(std::lround(level)), 1, 5));
}

bool OnTone(const Syllable& s, const Expected& e, double low, double high)
{
    const double rise = s.endSemitone - s.startSemitone;
    const double mid = (low + high) / 2;
    const double level = (high - low) / 4; // one of Chao's steps, in semitones
    switch (e.tone) {
    case 1:
        return std::abs(rise) < 3 && s.minSemitone > mid - 1;
    case 2:
        return rise >= 1.5 && s.endSemitone - s.minSemitone >= 1.5;
    case 3:
        // 214: a level down, then up past where it began (two levels).
        if (e.full)
            return s.minAt > 0.15 && s.minAt < 0.85 &&
                   s.startSemitone - s.minSemitone >= 0.8 * level &&
                   s.endSemitone - s.minSemitone >= 2 * level;
        return rise <= 1 && s.endSemitone < mid;
    case 4:
        return rise <= -3;
    default: // the neutral tone, and Latin words: any contour
        return true;
    }
}

// The frames of spoken syllables, their edges left out.
std::vector<Span> SpokenFrames(const std::vector<PitchFrame>& frames,
                               const std::vector<SampleSpan>& spoken, int sampleRate)
{
    const auto frameAt = [&](double seconds) {
        return int(std::lower_bound(frames.begin(), frames.end(), seconds,
                                    [](const PitchFrame& f, double s) { return f.seconds < s; }) -
                   frames.begin());
    };
    std::vector<Span> spans;
    for (const SampleSpan& s : spoken) {
        const int begin = frameAt(double(s.begin) / sampleRate + SpokenEdgeSeconds);
        const int end = frameAt(double(s.end) / sampleRate - SpokenEdgeSeconds);
        spans.push_back({begin, std::max(begin, end)});
    }
    return spans;
}

} // namespace

int VowelGroups(const std::string& word)
{
    int groups = 0;
    bool inVowel = false;
    for (const char c : word) {
        const bool vowel = std::string("aeiouy").find(char(std::tolower(c))) != std::string::npos;
        groups += vowel && !inVowel;
        inVowel = vowel;
    }
    return std::max(1, groups);
}

std::vector<Expected> ExpectedTones(const std::string& pinyin, const std::string& text)
{
    std::vector<std::string> latin;
    std::string word;
    for (const char c : text + ' ') {
        if (std::isalpha(static_cast<unsigned char>(c)) && !(c & 0x80))
            word += c;
        else if (!word.empty())
            latin.push_back(word), word.clear();
    }
    std::vector<Expected> tones;
    std::istringstream in(pinyin);
    std::size_t nextLatin = 0;
    for (std::string syllable; in >> syllable;) {
        if (syllable == "*") {
            const int n = nextLatin < latin.size() ? VowelGroups(latin[nextLatin++]) : 1;
            tones.insert(tones.end(), std::size_t(n), Expected{0, false});
        } else {
            tones.push_back({syllable.back() - '0', false});
        }
    }
    for (std::size_t i = 0; i + 1 < tones.size(); ++i) {
        if (tones[i].tone == 3 && tones[i + 1].tone == 3)
            tones[i].tone = 2; // third-tone sandhi
    }
    if (!tones.empty() && tones.back().tone == 3)
        tones.back().full = true;
    return tones;
}

double Quantile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size() - 1)))];
}

Phrase Measure(const std::vector<std::int16_t>& samples, int sampleRate,
               const std::vector<Expected>& expected, const std::vector<SampleSpan>& spoken)
{
    Phrase phrase;
    // The tracker reaches a window and a period past a frame: a phrase
    // captured to its last sample (Linux's file device) is heard to its end
    // only with silence after it, as one captured in a stream (Wine's) is.
    std::vector<std::int16_t> padded = samples;
    padded.resize(samples.size() + std::size_t(sampleRate * TrailingSilenceSeconds));
    const std::vector<PitchFrame> frames = testing::TrackPitch(padded, sampleRate);
    if (frames.empty())
        return phrase;
    double loudest = -120;
    for (const PitchFrame& f : frames)
        loudest = std::max(loudest, f.dbfs);
    int first = -1, last = -1;
    for (int i = 0; i < int(frames.size()); ++i) {
        if (frames[i].dbfs < loudest - SoundingBelowPeakDb)
            continue;
        first = first < 0 ? i : first;
        last = i;
        if (frames[i].hz > 0)
            phrase.voicedSemitones.push_back(testing::Semitones(frames[i].hz));
    }
    const double hop = frames.size() > 1 ? frames[1].seconds - frames[0].seconds : 0.005;
    phrase.soundingSeconds = (last - first + 1) * hop;
    // Loudness as the speaker aims it, so that the table shows how near the
    // sink comes to the target.
    phrase.loudnessDbfs = govcapi::SoundingLevelDbfs(samples.data(), samples.size(), sampleRate);
    int peak = 0;
    for (const std::int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    phrase.peakDbfs = peak ? 20 * std::log10(peak / 32768.0) : -120;
    phrase.spanSemitones =
        Quantile(phrase.voicedSemitones, 0.98) - Quantile(phrase.voicedSemitones, 0.02);
    const std::vector<Span> found = Syllables(frames, expected.size(), phrase.foundSyllables);
    phrase.fromEngine = !spoken.empty() && spoken.size() == expected.size();
    const std::vector<Span> syllables =
        phrase.fromEngine ? SpokenFrames(frames, spoken, sampleRate) : found;
    for (const Span& span : syllables)
        phrase.syllables.push_back(
            Contour(frames, span, phrase.fromEngine ? 0 : FoundTailFrames, loudest));
    phrase.syllablesPerSecond =
        phrase.soundingSeconds > 0 ? double(expected.size()) / phrase.soundingSeconds : 0;
    return phrase;
}

void Grade(Phrase& phrase, const std::vector<Expected>& expected, double low, double high)
{
    for (std::size_t i = 0; i < phrase.syllables.size() && i < expected.size(); ++i) {
        Syllable& s = phrase.syllables[i];
        s.chao = {Level(s.startSemitone, low, high)};
        const bool dip = s.minAt > 0.1 && s.minAt < 0.9 &&
                         s.minSemitone < std::min(s.startSemitone, s.endSemitone) - 1;
        if (dip)
            s.chao += Level(s.minSemitone, low, high);
        s.chao += Level(s.endSemitone, low, high);
        s.onTone = OnTone(s, expected[i], low, high);
    }
}

} // namespace tone
