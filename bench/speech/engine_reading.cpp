// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_reading.h"

#include "tone_analysis.h"

#include "govcapi/espeak_data.h"
#include "govcapi/espeak_library.h"
#include "govcapi/voice_text.h"
#include "govcapi/voice_tuning.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace tone
{
namespace
{

// The reading being made; espeak-ng's callback has no other slot for it.
EngineReading* current = nullptr;

// The prepared text of the reading being made, in code points, for the words'
// text positions.
std::vector<std::string> currentCharacters;

// Bytes of the form 10xxxxxx continue the character before them, so the four bytes of "十3" become
// two entries. A stray continuation byte at the very start gets an entry of its own.
std::vector<std::string> CodePoints(const std::string& utf8)
{
    std::vector<std::string> points;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !points.empty())
            points.back() += c;
        else
            points.emplace_back(1, c);
    }
    return points;
}

// A word of Latin letters alone is an English word, counted by its vowel
// groups as the expected tones count it; anything else (a Han character, a
// digit, pinyin with its tone number) is one syllable a character, a pinyin
// syllable one in all.
int Syllables(int position, int length)
{
    std::string word;
    int han = 0;
    bool digit = false;
    // The second bound cuts off a word whose reported length runs past the text.
    for (int i = position; i < position + length && i < int(currentCharacters.size()); ++i) {
        const std::string& c = currentCharacters[std::size_t(i)];
        // Any character of more than one byte is counted as Han.
        if (c.size() > 1)
            ++han;
        else if (std::isdigit(static_cast<unsigned char>(c[0])))
            digit = true;
        else if (std::isalpha(static_cast<unsigned char>(c[0])))
            word += c;
    }
    // Han characters decide first, then digits: "十3" as one word gives 1, and so does "hong2".
    // Punctuation alone gives 0.
    if (han > 0)
        return han;
    if (digit)
        return 1;
    return word.empty() ? 0 : VowelGroups(word);
}

int OnSynth(short* samples, int count, espeak_EVENT* events)
{
    // A non-zero return tells espeak-ng to stop synthesising.
    if (!current)
        return 1;
    // Sound arrives in chunks, which are joined here; a call may also bring events without
    // samples.
    if (samples && count > 0)
        current->samples.insert(current->samples.end(), samples, samples + count);
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_WORD)
            continue;
        // Text positions count code points from 1.
        const int syllables = Syllables(e->text_position - 1, e->length);
        // Words without a syllable, such as bare punctuation, are left out of the reading.
        if (syllables > 0)
            current->words.push_back({long(e->sample), syllables});
    }
    return 0;
}

std::vector<double> Envelope(const std::vector<std::int16_t>& samples, int hop)
{
    // Integer division drops a tail shorter than a hop: 250 samples at a hop of 110 give two
    // values.
    std::vector<double> envelope(samples.size() / std::size_t(hop));
    for (std::size_t i = 0; i < envelope.size(); ++i) {
        double sum = 0;
        for (int j = 0; j < hop; ++j)
            sum += std::abs(double(samples[i * std::size_t(hop) + std::size_t(j)]));
        // The logarithm keeps loud peaks from drowning the rest: silence gives 0 and a mean level
        // of 999 gives 3. Adding 1 avoids the logarithm of zero.
        envelope[i] = std::log10(1 + sum / hop);
    }
    return envelope;
}

// The lag of `b` against `a` in [from, to] with the highest normalised
// correlation, `a[i]` set against `b[i + lag]`.
template <typename T>
long BestLag(const std::vector<T>& a, const std::vector<T>& b, long from, long to, long stride)
{
    long best = from;
    double bestScore = -1e300;
    for (long lag = from; lag <= to; ++lag) {
        // The tiny starting energy keeps the division defined over silence or where nothing
        // overlaps.
        double dot = 0, energy = 1e-9;
        // A negative lag starts `a` at -lag, so that the index into `b` begins at 0.
        for (long i = std::max(0L, -lag); i < long(a.size()) && i + lag < long(b.size());
             i += stride) {
            dot += double(a[std::size_t(i)]) * double(b[std::size_t(i + lag)]);
            energy += double(b[std::size_t(i + lag)]) * double(b[std::size_t(i + lag)]);
        }
        // Dividing by the energy of `b` keeps a loud stretch from winning by level alone. The
        // energy of `a` is left out, so a short overlap scores low even when it matches perfectly.
        const double score = dot / std::sqrt(energy);
        // On equal scores the smallest lag stays.
        if (score > bestScore)
            bestScore = score, best = lag;
    }
    return best;
}

} // namespace

std::vector<EngineReading> ReadWithEngine(const std::vector<std::string>& texts, bool tuned)
{
    // One reading a text, in the same order, even when the engine fails. The vector never grows
    // afterwards, so the pointer handed to the callback stays valid.
    std::vector<EngineReading> readings(texts.size());
    const govcapi::EspeakLibrary espeak;
    if (!espeak.ok())
        return readings;
    const std::string data = govcapi::EspeakDataPath(espeak);
    // As the library starts it (espeak_session.cpp): 20 ms chunks, synchronous.
    if (data.empty() || espeak.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 20, data.c_str(),
                                          espeakINITIALIZE_DONT_EXIT) <= 0)
        return readings;
    static constexpr govcapi::VoiceTuning defaults{"", -1, -1, -1};
    if (govcapi::SelectTunedVoice(espeak, tuned ? govcapi::ChosenTuning() : defaults).empty())
        return readings;
    espeak.setSynthCallback(OnSynth);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string prepared = govcapi::PrepareForVoice(texts[i]);
        // espeak-ng reports word positions in the prepared text, so the characters must come from
        // the very string passed to synth.
        currentCharacters = CodePoints(prepared);
        current = &readings[i];
        // The size includes the terminating zero byte. In synchronous mode the callbacks have run
        // by the time this returns, so `current` can be cleared next.
        espeak.synth(prepared.c_str(), prepared.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                     nullptr, nullptr);
        current = nullptr;
    }
    return readings;
}

bool WriteReadings(const std::vector<EngineReading>& readings, const std::string& raw)
{
    std::ofstream samples(raw, std::ios::binary);
    std::ofstream words(raw + ".words");
    // Offsets count bytes, not samples: readings of 100 and 50 samples are listed as 0 200 and 200
    // 300.
    long at = 0;
    for (const EngineReading& r : readings) {
        const long bytes = long(r.samples.size() * sizeof(std::int16_t));
        // Samples are written in the machine's own byte order, and ReadReadings takes them back
        // the same way.
        samples.write(reinterpret_cast<const char*>(r.samples.data()), bytes);
        words << at << ' ' << at + bytes;
        for (const EngineWord& w : r.words)
            words << ' ' << w.sample << ':' << w.syllables;
        words << '\n';
        at += bytes;
    }
    return bool(samples) && bool(words);
}

std::vector<EngineReading> ReadReadings(const std::string& raw)
{
    std::vector<EngineReading> readings;
    std::ifstream samples(raw, std::ios::binary);
    std::ifstream words(raw + ".words");
    // The word file decides how many readings there are; without it the result is empty.
    for (std::string line; std::getline(words, line);) {
        std::istringstream in(line);
        long begin = 0, end = 0;
        in >> begin >> end;
        EngineReading r;
        // A range that ends before it begins gives an empty reading instead of a huge size.
        r.samples.resize(std::size_t(std::max(0L, end - begin)) / sizeof(std::int16_t));
        samples.seekg(begin);
        samples.read(reinterpret_cast<char*>(r.samples.data()), end - begin);
        EngineWord w{};
        char colon = 0;
        // Reads "sample:syllables" pairs until the line ends or one does not parse.
        while (in >> w.sample >> colon >> w.syllables)
            r.words.push_back(w);
        readings.push_back(std::move(r));
    }
    return readings;
}

long Align(const std::vector<std::int16_t>& reading, const std::vector<std::int16_t>& heard)
{
    constexpr int Hop = 110; // 5 ms at espeak-ng's rate
    const std::vector<double> a = Envelope(reading, Hop), b = Envelope(heard, Hop);
    // Either side being shorter than one hop leaves no envelope to compare.
    if (a.empty() || b.empty())
        return 0;
    // The search lets up to half of the reading's beginning be missing from `heard`. The result is
    // in hops and is scaled to samples: 40 hops become 4400.
    const long coarse = BestLag(a, b, -long(a.size()) / 2, long(b.size()), 1) * Hop;
    // Refines within two hops either side, so 4400 is searched from 4180 to 4620. Every lag is
    // tried, but only every second sample is compared, which halves the work.
    return BestLag(reading, heard, coarse - 2 * Hop, coarse + 2 * Hop, 2);
}

} // namespace tone
