// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped govcapi.so cut mid-phrase, heard through ALSA's file plug-in
// over a device that plays at a real device's pace (the test's server
// plug-in), so that the phrases are cut while they play.

#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <dlfcn.h>
#include <fstream>
#include <random>
#include <thread>

using namespace std::chrono_literals;

namespace
{

constexpr int SampleRate = 22050;
// A step from this loud or louder straight to 0 is heard as a click.
constexpr int LoudBeforeSilence = 1000;
// Silence, as against a waveform crossing 0: this many samples of 0 in a row.
constexpr std::size_t SilentAfter = 8;

} // namespace

class CutFadeTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::string audio;
    std::unique_ptr<testing::VoiceLibrary> library;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        audio = dir.filePath(QStringLiteral("audio.raw")).toStdString();
        const std::string config = dir.filePath(QStringLiteral("asound.conf")).toStdString();
        std::ofstream(config) << "pcm_type.testserver {\n    lib \"" TEST_SERVER_PLUGIN "\"\n}\n"
                              << "pcm.!default {\n    type file\n    slave.pcm \"paced\"\n"
                              << "    file \"|cat >> '" << audio << "'\"\n    format \"raw\"\n}\n"
                              << "pcm.paced {\n    type testserver\n}\n";
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        library = std::make_unique<testing::VoiceLibrary>(GOVCAPI_LIBRARY);
        QVERIFY(library->loaded());
    }

    void cleanupTestCase() { library.reset(); }

    void cutPhrasesFadeOut_data()
    {
        QTest::addColumn<bool>("byStop");
        QTest::newRow("cut by the next phrase") << false;
        QTest::newRow("stopped") << true;
    }

    // A phrase cut by the next one or stopped fades out: what reaches the
    // device never steps from a loud sample to silence in one sample.
    void cutPhrasesFadeOut()
    {
        QFETCH(bool, byStop);
        const std::string phrase = testing::ToBig5("回到原來的樣子");
        const long before = testing::FileSize(audio);
        std::mt19937 random(byStop ? 11 : 7);
        std::uniform_int_distribution<int> into(150, 1200);
        for (int cut = 0; cut < 10; ++cut) {
            library->Say(phrase);
            std::this_thread::sleep_for(std::chrono::milliseconds(into(random)));
            if (byStop) {
                library->Stop();
                std::this_thread::sleep_for(150ms);
            }
        }
        library->Stop();
        testing::WaitForStill(audio, 500, 10000);
        const std::vector<std::int16_t> heard = testing::ReadSamples(audio, before);
        int steps = 0;
        int loudest = 0;
        for (std::size_t i = 0; i + SilentAfter < heard.size(); ++i) {
            if (std::abs(int(heard[i])) >= LoudBeforeSilence &&
                std::all_of(heard.begin() + long(i) + 1, heard.begin() + long(i + SilentAfter) + 1,
                            [](std::int16_t s) { return s == 0; })) {
                ++steps;
                loudest = std::max(loudest, std::abs(int(heard[i])));
            }
        }
        qInfo("%.1f s heard; %d steps to silence, the loudest from %d",
              double(heard.size()) / SampleRate, steps, loudest);
        QVERIFY(heard.size() > std::size_t(SampleRate));
        QCOMPARE(steps, 0);
    }
};

QTEST_GUILESS_MAIN(CutFadeTest)
#include "test_cut_fade.moc"
