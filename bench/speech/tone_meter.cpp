// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The voice's tones as heard: every text the board speaks, through the
// shipped library, with ALSA writing the device's samples to a file; per
// phrase the expected tones, the contours heard on Chao's five levels, the
// pitch span, the syllable rate, loudness and peak; then a summary line.
// Before (espeak-ng's defaults) and after (the library's tuning), one run.
// The syllables are taken where the engine says it spoke them: each text is
// read once more through the board's espeak-ng with the same voice, and its
// word events laid on the capture where the two sounds match.
//
//   tone_meter                          both, on Linux
//   tone_meter --speak LIBRARY CAPTURE  one library (a child of the above)
//   tone_meter --read VOICE READING     the engine's reading, VOICE "defaults"
//                                       or "tuned" (a child of the above)
//   tone_meter --texts                  the board's texts, Big5 in hex, a line each
//   tone_meter --analyze LABEL VOICE CAPTURE MARKS [LABEL VOICE CAPTURE MARKS...]
//       captures made elsewhere (the Windows build under Wine): MARKS holds
//       a line "BEGIN END" of byte offsets a text, in the board's order

#include "engine_reading.h"
#include "test_support.h"
#include "tone_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int SampleRate = 22050; // espeak-ng's, which the library plays unchanged
constexpr int PhraseLimitMs = 20000;

struct Mark {
    long begin, end;
};

int Speak(const char* library, const std::string& capture)
{
    testing::UseFileDevice(capture + ".alsa.conf", capture);
    testing::VoiceLibrary voice(library);
    if (!voice.loaded())
        return 1;
    for (const testing::BoardText& text : testing::BoardTexts) {
        const long before = testing::FileSize(capture);
        voice.Say(testing::ToBig5(text.utf8));
        if (!testing::WaitForPhrase(capture, std::max(before, 0L), PhraseLimitMs))
            return 2;
        std::printf("%ld %ld\n", std::max(before, 0L), testing::FileSize(capture));
    }
    return 0;
}

int Read(const std::string& voice, const std::string& reading)
{
    std::vector<std::string> texts;
    for (const testing::BoardText& text : testing::BoardTexts)
        texts.emplace_back(text.utf8);
    const std::vector<tone::EngineReading> readings = tone::ReadWithEngine(texts, voice == "tuned");
    if (std::any_of(readings.begin(), readings.end(),
                    [](const tone::EngineReading& r) { return r.words.empty(); }))
        return 1;
    return tone::WriteReadings(readings, reading) ? 0 : 2;
}

// The last sample of a reading's sound.
long SoundEnd(const std::vector<std::int16_t>& samples)
{
    int peak = 1;
    for (const std::int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    const double floor = peak * std::pow(10.0, -35.0 / 20);
    long end = long(samples.size());
    while (end > 0 && std::abs(samples[std::size_t(end - 1)]) < floor)
        --end;
    return end;
}

// The syllables of a reading, in the samples of the phrase heard: one span a
// syllable, a Latin word's span shared evenly by its syllables; empty when
// the reading's syllables are not the ones expected.
std::vector<tone::SampleSpan> SpokenSyllables(const tone::EngineReading& reading,
                                              const std::vector<std::int16_t>& heard,
                                              std::size_t expected)
{
    std::vector<tone::SampleSpan> spans;
    const long offset = tone::Align(reading.samples, heard);
    const long end = SoundEnd(reading.samples);
    for (std::size_t w = 0; w < reading.words.size(); ++w) {
        const tone::EngineWord& word = reading.words[w];
        const long next = w + 1 < reading.words.size() ? reading.words[w + 1].sample : end;
        const long length = std::max(0L, next - word.sample);
        for (int s = 0; s < word.syllables; ++s)
            spans.push_back({offset + word.sample + length * s / word.syllables,
                             offset + word.sample + length * (s + 1) / word.syllables});
    }
    if (spans.size() != expected)
        spans.clear();
    return spans;
}

std::vector<Mark> ReadMarks(const std::string& path)
{
    std::vector<Mark> marks;
    std::ifstream in(path);
    for (Mark m{}; in >> m.begin >> m.end;)
        marks.push_back(m);
    return marks;
}

std::string ChaoTarget(const tone::Expected& e)
{
    static const char* const targets[] = {"*", "55", "35", "21", "51", "0"};
    return e.tone == 3 && e.full ? "214" : targets[e.tone];
}

double Mean(const std::vector<double>& v)
{
    double sum = 0;
    for (const double x : v)
        sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

void Report(const std::string& label, const std::string& capture, const std::vector<Mark>& marks,
            const std::vector<tone::EngineReading>& readings)
{
    const auto& texts = testing::BoardTexts;
    if (marks.size() != texts.size() || readings.size() != texts.size()) {
        std::printf("%s: %zu phrases captured and %zu read by the engine, of %zu\n", label.c_str(),
                    marks.size(), readings.size(), texts.size());
        return;
    }
    std::vector<std::vector<tone::Expected>> expected;
    std::vector<tone::Phrase> phrases;
    std::vector<double> all;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        expected.push_back(tone::ExpectedTones(texts[i].pinyin, texts[i].utf8));
        const std::vector<std::int16_t> samples = testing::ReadSamples(capture, marks[i].begin);
        const std::vector<std::int16_t> phrase(
            samples.begin(), samples.begin() + std::min<long>(long(samples.size()),
                                                              (marks[i].end - marks[i].begin) / 2));
        phrases.push_back(
            tone::Measure(phrase, SampleRate, expected.back(),
                          SpokenSyllables(readings[i], phrase, expected.back().size())));
        all.insert(all.end(), phrases.back().voicedSemitones.begin(),
                   phrases.back().voicedSemitones.end());
    }
    const double low = tone::Quantile(all, 0.05), high = tone::Quantile(all, 0.95);
    std::printf("\n%s\n\n| text | tones | heard | span st | syl/s | loudness dBFS | peak dBFS |\n"
                "|---|---|---|---|---|---|---|\n",
                label.c_str());
    int scored = 0, onTone = 0, found = 0, wanted = 0, falls = 0, voicedFalls = 0, spoken = 0;
    std::vector<double> rises, drops, loudness;
    double rateSyllables = 0, rateSeconds = 0, peak = -120;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        tone::Phrase& p = phrases[i];
        tone::Grade(p, expected[i], low, high);
        std::string tones, heard;
        for (std::size_t s = 0; s < expected[i].size(); ++s) {
            const tone::Expected& e = expected[i][s];
            tones += (s ? " " : "") + ChaoTarget(e);
            if (s >= p.syllables.size())
                continue;
            const tone::Syllable& syl = p.syllables[s];
            // ~: a fall whose end is not voiced.
            heard += (s ? " " : "") + syl.chao + (syl.onTone ? "" : "✗") +
                     (e.tone == 4 && !syl.voicedToEnd ? "~" : "");
            if (e.tone >= 1 && e.tone <= 4) {
                ++scored;
                onTone += syl.onTone;
            }
            // A rise from its lowest point, a fall from its highest.
            if (e.tone == 2)
                rises.push_back(syl.endSemitone - syl.minSemitone);
            if (e.tone == 4) {
                drops.push_back(syl.endSemitone - syl.maxSemitone);
                ++falls;
                voicedFalls += syl.voicedToEnd;
            }
        }
        found += p.foundSyllables;
        spoken += p.fromEngine;
        wanted += int(expected[i].size());
        if (expected[i].size() > 1) {
            rateSyllables += double(expected[i].size());
            rateSeconds += p.soundingSeconds;
        }
        loudness.push_back(p.loudnessDbfs);
        peak = std::max(peak, p.peakDbfs);
        std::printf("| %s | %s | %s%s | %.1f | %.2f | %.1f | %.1f |\n", texts[i].utf8,
                    tones.c_str(), heard.c_str(), p.fromEngine ? "" : " (found)", p.spanSemitones,
                    p.syllablesPerSecond, p.loudnessDbfs, p.peakDbfs);
    }
    const double medianHz = 100 * std::pow(2.0, tone::Quantile(all, 0.5) / 12);
    std::printf("\n%s: on tone %d/%d, span %.1f st, tone 2 rises %+.1f st, tone 4 falls %+.1f st,"
                " median %.0f Hz, %.2f syl/s, loudness %.1f..%.1f dBFS (%.1f dB apart), peak "
                "%.1f dBFS, falls voiced to their end %d/%d, syllables found from the sound "
                "%d/%d, phrases parted where the engine spoke %d/%zu\n",
                label.c_str(), onTone, scored,
                tone::Quantile(all, 0.98) - tone::Quantile(all, 0.02), Mean(rises), Mean(drops),
                medianHz, rateSeconds > 0 ? rateSyllables / rateSeconds : 0,
                tone::Quantile(loudness, 0), tone::Quantile(loudness, 1),
                tone::Quantile(loudness, 1) - tone::Quantile(loudness, 0), peak, voicedFalls, falls,
                found, wanted, spoken, texts.size());
}

// Runs this program with `mode` in a child, its output to `output`: one
// espeak-ng a process, and ALSA's configuration read afresh.
void RunChild(const std::string& self, const char* mode, const std::string& what,
              const std::string& file, const std::string& output)
{
    std::fflush(stdout); // or the child writes this process's pending output too
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen(output.c_str(), "w", stdout))
            _exit(3);
        execl(self.c_str(), self.c_str(), mode, what.c_str(), file.c_str(), nullptr);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "tone_meter: %s %s failed (%d)\n", mode, what.c_str(), status);
}

std::vector<Mark> SpeakInChild(const std::string& self, const std::string& library,
                               const std::string& capture)
{
    RunChild(self, "--speak", library, capture, capture + ".marks");
    return ReadMarks(capture + ".marks");
}

std::vector<tone::EngineReading> ReadInChild(const std::string& self, const std::string& voice,
                                             const std::string& folder)
{
    const std::string reading = folder + "/" + voice + ".reading";
    RunChild(self, "--read", voice, reading, "/dev/null");
    return tone::ReadReadings(reading);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--speak" && argc == 4)
        return Speak(argv[2], argv[3]);
    if (mode == "--read" && argc == 4)
        return Read(argv[2], argv[3]);
    if (mode == "--texts") {
        for (const testing::BoardText& text : testing::BoardTexts) {
            for (const unsigned char c : testing::ToBig5(text.utf8))
                std::printf("%02x", c);
            std::printf("\n");
        }
        return 0;
    }
    char folder[] = "/tmp/tone-meter.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    if (mode == "--analyze") {
        for (int i = 2; i + 3 < argc; i += 4)
            Report(argv[i], argv[i + 2], ReadMarks(argv[i + 3]),
                   ReadInChild(self, argv[i + 1], folder));
        std::filesystem::remove_all(folder);
        return 0;
    }
    const std::string libraries = self.parent_path().string();
    const struct {
        const char* label;
        const char* file;
        const char* voice;
    } runs[] = {
        {"Before: espeak-ng's defaults (govcapi-defaults.so)", "govcapi-defaults.so", "defaults"},
        {"After: the library's tuning (govcapi.so)", "govcapi.so", "tuned"}};
    for (const auto& run : runs) {
        const std::string capture = std::string(folder) + "/" + run.file + ".raw";
        Report(run.label, capture, SpeakInChild(self, libraries + "/" + run.file, capture),
               ReadInChild(self, run.voice, folder));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
