// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped govcapi.so, loaded with dlopen as the board loads it, heard
// through ALSA writing to a file over the null device.

#include "test_support.h"

#include "govcapi/loudness.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <random>
#include <thread>

using namespace std::chrono_literals;

namespace
{

constexpr int PhraseLimitMs = 15000;
// espeak-ng's rate, which the file device is opened at.
constexpr int SampleRate = 22050;

QByteArray RandomBytes(std::size_t size, unsigned seed, int lowest)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(lowest, 255);
    QByteArray bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes += char(byte(random));
    return bytes;
}

// Whether libespeak-ng is in this process already (nothing else here loads it).
bool EngineLoaded()
{
    const std::unique_ptr<void, int (*)(void*)> handle(
        dlopen("libespeak-ng.so.1", RTLD_LAZY | RTLD_NOLOAD), dlclose);
    return handle != nullptr;
}

QStringList Needed(const char* library)
{
    FILE* readelf = popen(("readelf -d '" + std::string(library) + "'").c_str(), "r");
    if (!readelf)
        return {};
    QStringList needed;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), int(line.size()), readelf)) {
        const QString text = QString::fromLocal8Bit(line.data());
        if (text.contains(QLatin1String("(NEEDED)")))
            needed += text.section('[', 1).section(']', 0, 0);
    }
    return pclose(readelf) == 0 ? needed : QStringList();
}

} // namespace

class LibraryTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::string audio;
    std::unique_ptr<testing::VoiceLibrary> library;

    // Speaks and waits for the phrase to reach the device; its samples.
    std::vector<std::int16_t> Hear(const std::string& big5)
    {
        const long before = testing::FileSize(audio);
        library->Say(big5);
        if (!testing::WaitForPhrase(audio, before, PhraseLimitMs))
            return {};
        return testing::ReadSamples(audio, before);
    }

    // Speaks "十3" and checks that it is heard.
    void VerifyHeard()
    {
        const std::string problem = testing::AudibleProblem(Hear(testing::ToBig5("十3")),
                                                            SampleRate, testing::AudibleTexts[0]);
        QVERIFY2(problem.empty(), problem.c_str());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        audio = dir.filePath(QStringLiteral("audio.raw")).toStdString();
        testing::UseFileDevice(dir.filePath(QStringLiteral("asound.conf")).toStdString(), audio);
        library = std::make_unique<testing::VoiceLibrary>(GOVCAPI_LIBRARY);
        QVERIFY(library->loaded());
    }

    void cleanupTestCase() { library.reset(); }

    void exportsOnlyTheTwoEntries()
    {
        FILE* nm = popen("nm -D --defined-only '" GOVCAPI_LIBRARY "'", "r");
        QVERIFY(nm);
        QStringList names;
        std::array<char, 512> line{};
        while (std::fgets(line.data(), int(line.size()), nm))
            names +=
                QString::fromLocal8Bit(line.data()).split(' ', Qt::SkipEmptyParts).last().trimmed();
        QCOMPARE(pclose(nm), 0);
        names.sort();
        QCOMPARE(names, QStringList({"GOIME_speechText", "GOIME_stopSpeech"}));
    }

    // Loading the library on the board's thread maps no engine: espeak-ng and
    // its audio libraries come with the first phrase, on the worker.
    void loadingLeavesTheEngineUnloaded()
    {
        const QStringList needed = Needed(GOVCAPI_LIBRARY);
        QVERIFY(needed.contains(QLatin1String("libc.so.6")));
        QVERIFY2(!needed.join(' ').contains(QLatin1String("espeak")), qPrintable(needed.join(' ')));
        QVERIFY(!EngineLoaded());
        library->Stop();
        QVERIFY(!EngineLoaded());
    }

    // Runs before any phrase, on a library that has not spoken yet.
    void stopWhileSilentIsHarmless()
    {
        for (int i = 0; i < 50; ++i)
            library->Stop();
        std::this_thread::sleep_for(200ms);
        QCOMPARE(testing::FileSize(audio), 0L);
        VerifyHeard();
        for (int i = 0; i < 50; ++i)
            library->Stop();
        VerifyHeard();
    }

    void engineIsLoadedOnceSpoken()
    {
        QVERIFY(EngineLoaded());
        // The board's espeak-ng is built without sound output: neither
        // espeak-ng's sound-device library nor PulseAudio's tree came along.
        for (const char* audio : {"libpcaudio.so.0", "libpulse.so.0"}) {
            const std::unique_ptr<void, int (*)(void*)> loaded(
                dlopen(audio, RTLD_LAZY | RTLD_NOLOAD), dlclose);
            QVERIFY2(!loaded, audio);
        }
    }

    void speaksThroughTheDevice_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < testing::AudibleTexts.size(); ++i)
            QTest::newRow(testing::AudibleTexts[i].name) << int(i);
    }

    void speaksThroughTheDevice()
    {
        QFETCH(int, row);
        const testing::AudibleText& text = testing::AudibleTexts[row];
        const std::string problem =
            testing::AudibleProblem(Hear(testing::ToBig5(text.utf8)), SampleRate, text);
        QVERIFY2(problem.empty(), problem.c_str());
    }

    void speaksWithHeadroomAndASoftStart_data()
    {
        QTest::addColumn<QString>("text");
        // Phrases whose loudest samples espeak-ng makes at 92 % to 99 % of
        // full scale; all of them step out of silence to -37 to -45 dB.
        for (const char* text : {testing::Welcome, "回到原來的樣子", "變粉紅色", "十3"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    // No sample within 1.5 dB of full scale, and no step out of the silence
    // that opens the phrase: its sound fades in from the first sample on.
    void speaksWithHeadroomAndASoftStart()
    {
        QFETCH(QString, text);
        const std::vector<std::int16_t> heard = Hear(testing::ToBig5(text.toUtf8().constData()));
        QVERIFY(heard.size() > SampleRate / 4);
        int peak = 0;
        for (const std::int16_t s : heard)
            peak = std::max(peak, std::abs(int(s)));
        const auto onset = std::find_if(heard.begin(), heard.end(), [](int s) { return s != 0; });
        constexpr int ms = SampleRate / 1000;
        QVERIFY(heard.end() - onset > 6 * ms);
        const auto loudest = [](auto from, auto to) {
            int most = 0;
            for (auto s = from; s < to; ++s)
                most = std::max(most, std::abs(int(*s)));
            return most;
        };
        const int opening = loudest(onset, onset + ms);
        const int after = loudest(onset + ms, onset + 6 * ms);
        qInfo("peak %.1f %% of full scale; first sound %d, loudest %d in its first ms, %d after",
              peak * 100.0 / 32768, *onset, opening, after);
        QVERIFY2(peak < 27500, qPrintable(QString::number(peak)));
        QVERIFY2(std::abs(int(*onset)) <= 20, qPrintable(QString::number(*onset)));
    }

    void speaksEvenlyLoud_data()
    {
        QTest::addColumn<QString>("text");
        // espeak-ng's quietest and loudest texts of the board (-21.5 and
        // -13.7 dBFS over their sound), and its longest.
        for (const char* text : {"4", "2", "灰色", testing::Welcome})
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    // Every phrase within 1 dB of the board's loudness at the device, the
    // first time its text is spoken (measured ahead) and later (the gain
    // kept), with its peaks below the ceiling.
    void speaksEvenlyLoud()
    {
        QFETCH(QString, text);
        const std::string big5 = testing::ToBig5(text.toUtf8().constData());
        const double ceiling = 32768 * std::pow(10.0, govcapi::PeakCeilingDbfs / 20);
        for (const char* time : {"first", "again"}) {
            const std::vector<std::int16_t> heard = Hear(big5);
            QVERIFY2(heard.size() > SampleRate / 8, qPrintable(QString::number(heard.size())));
            const double level = govcapi::SoundingLevelDbfs(heard.data(), heard.size(), SampleRate);
            int peak = 0;
            for (const std::int16_t s : heard)
                peak = std::max(peak, std::abs(int(s)));
            qInfo("%s: %.1f dBFS over its sound, peak %.1f dBFS", time, level,
                  20 * std::log10(peak / 32768.0));
            QVERIFY2(std::abs(level - govcapi::SpeechLoudnessDbfs) <= 1.0,
                     qPrintable(QString::number(level)));
            // One step of rounding in the gain.
            QVERIFY2(peak <= ceiling + 1, qPrintable(QString::number(peak)));
        }
    }

    void survivesAnyBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("random bytes") << RandomBytes(4096, 1, 1);
        QTest::newRow("high bytes only") << RandomBytes(4096, 2, 0x80);
        QTest::newRow("lone lead byte") << QByteArray("\xa4");
        QTest::newRow("one MiB of random bytes") << RandomBytes(1 << 20, 3, 1);
        QTest::newRow("one MiB of Big5")
            << QByteArray::fromStdString(testing::ToBig5("紅色")).repeated(1 << 18);
    }

    // Any bytes, then a stop: the library goes on speaking the next phrase.
    void survivesAnyBytes()
    {
        QFETCH(QByteArray, bytes);
        library->Say(bytes.toStdString());
        std::this_thread::sleep_for(50ms);
        library->Stop();
        testing::WaitForStill(audio, 300, 5000);
        VerifyHeard();
    }

    // A text of minutes is cut by the next phrase as soon as that comes.
    void longTextGivesWayToTheNextPhrase()
    {
        std::string longText;
        while (longText.size() < 4096)
            longText += testing::ToBig5(testing::Welcome);
        const long before = testing::FileSize(audio);
        library->Say(longText);
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (testing::FileSize(audio) == before && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        QVERIFY(testing::FileSize(audio) > before);
        library->Say(testing::ToBig5("十3"));
        QVERIFY(testing::WaitForPhrase(audio, before, PhraseLimitMs));
        // The whole text would be some 5 minutes of audio.
        const double seconds = (testing::FileSize(audio) - before) / (2.0 * SampleRate);
        qInfo("heard %.1f s", seconds);
        QVERIFY2(seconds < 60, qPrintable(QString::number(seconds)));
    }

    // Stop and speak at a held key's repeat rate and faster: threads, memory
    // and queued audio stay as they were.
    void stormLeavesNoGrowth()
    {
        const std::array<std::string, 3> texts = {
            testing::ToBig5("紅色"), testing::ToBig5(testing::Welcome), testing::ToBig5("十3")};
        for (int i = 0; i < 300; ++i) {
            library->Stop();
            library->Say(texts[i % texts.size()]);
        }
        VerifyHeard();
        const int threads = testing::ThreadCount();
        const long resident = testing::ResidentKiB();
        for (int i = 0; i < 1800; ++i) {
            library->Stop();
            library->Say(texts[i % texts.size()]);
            std::this_thread::sleep_for(2ms);
        }
        library->Stop();
        // Queued audio: the phrase after the storm is heard alone, not after a backlog.
        VerifyHeard();
        qInfo("threads %d -> %d, VmRSS %ld -> %ld KiB", threads, testing::ThreadCount(), resident,
              testing::ResidentKiB());
        QCOMPARE(testing::ThreadCount(), threads);
        if (testing::ResidentMemoryTellsLeaks())
            QVERIFY(testing::ResidentKiB() - resident < 8 * 1024);
    }
};

QTEST_GUILESS_MAIN(LibraryTest)
#include "test_library.moc"
