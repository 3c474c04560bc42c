// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The voice's tones as heard: every text the board speaks, through the
// shipped library, with ALSA writing the device's samples to a file; per
// phrase the expected tones, the contours heard on Chao's five levels, the
// pitch span, the syllable rate, loudness and peak; then a summary line.
// Before (espeak-ng's defaults) and after (the library's tuning), one run.
//
//   tone_meter                          both, on Linux
//   tone_meter --speak LIBRARY CAPTURE  one library (a child of the above)
//   tone_meter --texts                  the board's texts, Big5 in hex, a line each
//   tone_meter --analyze LABEL CAPTURE MARKS [LABEL CAPTURE MARKS...]
//       captures made elsewhere (the Windows build under Wine): MARKS holds
//       a line "BEGIN END" of byte offsets a text, in the board's order

#include "test_support.h"
#include "tone_analysis.h"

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

void Report(const std::string& label, const std::string& capture, const std::vector<Mark>& marks)
{
    const auto& texts = testing::BoardTexts;
    if (marks.size() != texts.size()) {
        std::printf("%s: %zu phrases captured of %zu\n", label.c_str(), marks.size(), texts.size());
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
        phrases.push_back(tone::Measure(phrase, SampleRate, expected.back()));
        all.insert(all.end(), phrases.back().voicedSemitones.begin(),
                   phrases.back().voicedSemitones.end());
    }
    const double low = tone::Quantile(all, 0.05), high = tone::Quantile(all, 0.95);
    std::printf("\n%s\n\n| text | tones | heard | span st | syl/s | loudness dBFS | peak dBFS |\n"
                "|---|---|---|---|---|---|---|\n",
                label.c_str());
    int scored = 0, onTone = 0, found = 0, wanted = 0, falls = 0, voicedFalls = 0;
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
            heard += (s ? " " : "") + syl.chao + (syl.onTone ? "" : "✗");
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
        wanted += int(expected[i].size());
        if (expected[i].size() > 1) {
            rateSyllables += double(expected[i].size());
            rateSeconds += p.soundingSeconds;
        }
        loudness.push_back(p.loudnessDbfs);
        peak = std::max(peak, p.peakDbfs);
        std::printf("| %s | %s | %s | %.1f | %.2f | %.1f | %.1f |\n", texts[i].utf8, tones.c_str(),
                    heard.c_str(), p.spanSemitones, p.syllablesPerSecond, p.loudnessDbfs,
                    p.peakDbfs);
    }
    const double medianHz = 100 * std::pow(2.0, tone::Quantile(all, 0.5) / 12);
    std::printf("\n%s: on tone %d/%d, span %.1f st, tone 2 rises %+.1f st, tone 4 falls %+.1f st,"
                " median %.0f Hz, %.2f syl/s, loudness %.1f..%.1f dBFS (%.1f dB apart), peak "
                "%.1f dBFS, falls voiced to their end %d/%d, syllables found from the sound "
                "%d/%d\n",
                label.c_str(), onTone, scored,
                tone::Quantile(all, 0.98) - tone::Quantile(all, 0.02), Mean(rises), Mean(drops),
                medianHz, rateSeconds > 0 ? rateSyllables / rateSeconds : 0,
                tone::Quantile(loudness, 0), tone::Quantile(loudness, 1),
                tone::Quantile(loudness, 1) - tone::Quantile(loudness, 0), peak, voicedFalls, falls,
                found, wanted);
}

// Runs this program's --speak for one library in a child: one espeak-ng a
// process, and ALSA's configuration read afresh.
std::vector<Mark> SpeakInChild(const std::string& self, const std::string& library,
                               const std::string& capture)
{
    const std::string marks = capture + ".marks";
    std::fflush(stdout); // or the child writes this process's pending output too
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen(marks.c_str(), "w", stdout))
            _exit(3);
        execl(self.c_str(), self.c_str(), "--speak", library.c_str(), capture.c_str(), nullptr);
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "tone_meter: speaking through %s failed (%d)\n", library.c_str(),
                     status);
    return ReadMarks(marks);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--speak" && argc == 4)
        return Speak(argv[2], argv[3]);
    if (mode == "--texts") {
        for (const testing::BoardText& text : testing::BoardTexts) {
            for (const unsigned char c : testing::ToBig5(text.utf8))
                std::printf("%02x", c);
            std::printf("\n");
        }
        return 0;
    }
    if (mode == "--analyze") {
        for (int i = 2; i + 2 < argc; i += 3)
            Report(argv[i], argv[i + 1], ReadMarks(argv[i + 2]));
        return 0;
    }
    char folder[] = "/tmp/tone-meter.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    const std::string libraries = self.parent_path().string();
    const struct {
        const char* label;
        const char* file;
    } runs[] = {{"Before: espeak-ng's defaults (govcapi-defaults.so)", "govcapi-defaults.so"},
                {"After: the library's tuning (govcapi.so)", "govcapi.so"}};
    for (const auto& run : runs) {
        const std::string capture = std::string(folder) + "/" + run.file + ".raw";
        Report(run.label, capture, SpeakInChild(self, libraries + "/" + run.file, capture));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
