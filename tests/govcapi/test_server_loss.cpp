// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped govcapi.so through the real libasound, with ALSA's default
// device a plug-in that stands for a sound server the test kills and starts:
// a device left behind by a dead server fails every write while its recovery
// succeeds, as PipeWire's does.

#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr int SampleRate = 22050;

} // namespace

class ServerLossTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    void* server = nullptr;
    void (*setServer)(int) = nullptr;
    long (*count)(const char*) = nullptr;
    void (*take)(std::vector<std::int16_t>*) = nullptr;
    std::unique_ptr<testing::VoiceLibrary> library;

    // Waits until the server has been given samples and then none for a
    // while; what it was given, empty when nothing came within `limit`.
    std::vector<std::int16_t> Heard(std::chrono::milliseconds limit)
    {
        const auto end = Clock::now() + limit;
        long last = count("frames");
        const long before = last;
        auto still = Clock::now();
        while (Clock::now() < end) {
            std::this_thread::sleep_for(20ms);
            const long now = count("frames");
            if (now != last) {
                last = now;
                still = Clock::now();
            } else if (now > before && Clock::now() - still > 400ms) {
                break;
            }
        }
        std::vector<std::int16_t> samples;
        take(&samples);
        return last > before ? samples : std::vector<std::int16_t>();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        server = dlopen(TEST_SERVER_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(server, dlerror());
        setServer = reinterpret_cast<void (*)(int)>(dlsym(server, "test_server_set"));
        count = reinterpret_cast<long (*)(const char*)>(dlsym(server, "test_server_count"));
        take = reinterpret_cast<void (*)(std::vector<std::int16_t>*)>(
            dlsym(server, "test_server_take"));
        QVERIFY(setServer && count && take);
        const std::string config = dir.filePath(QStringLiteral("asound.conf")).toStdString();
        std::ofstream(config) << "pcm_type.testserver {\n    lib \"" TEST_SERVER_PLUGIN "\"\n}\n"
                              << "pcm.!default {\n    type testserver\n}\n";
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        library = std::make_unique<testing::VoiceLibrary>(GOVCAPI_LIBRARY);
        QVERIFY(library->loaded());
    }

    void cleanupTestCase() { library.reset(); }

    void speaksThroughTheServer()
    {
        library->Say(testing::ToBig5("十3"));
        const std::string problem =
            testing::AudibleProblem(Heard(10s), SampleRate, testing::AudibleTexts[0]);
        QVERIFY2(problem.empty(), problem.c_str());
    }

    // Killed mid-phrase, the server is restarted while a child keeps
    // pressing keys: the worker stays idle with the dead device closed, and
    // the phrases after the restart are heard.
    void serverKilledMidPhraseAndRestarted()
    {
        library->Say(testing::ToBig5(testing::Welcome));
        const auto limit = Clock::now() + 10s;
        while (count("frames") == 0 && Clock::now() < limit)
            std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(300ms);
        setServer(0);
        const long prepares = count("prepares");
        const double cpu = testing::OtherThreadsCpu();
        const auto killedAt = Clock::now();
        for (int i = 0; i < 6; ++i) {
            std::this_thread::sleep_for(250ms);
            library->Say(testing::ToBig5("十3"));
        }
        const double share = (testing::OtherThreadsCpu() - cpu) /
                             std::chrono::duration<double>(Clock::now() - killedAt).count();
        qInfo("server away: %ld prepares, worker at %.1f%% of a core", count("prepares") - prepares,
              share * 100);
        QVERIFY(count("prepares") - prepares < 20);
        QVERIFY(share < (testing::UnderValgrind() ? 0.3 : 0.05));

        setServer(2);
        std::vector<std::int16_t> discard;
        take(&discard);
        const long frames = count("frames");
        const auto restartedAt = Clock::now();
        while (count("frames") == frames && Clock::now() - restartedAt < 10s) {
            library->Say(testing::ToBig5("十3"));
            std::this_thread::sleep_for(250ms);
        }
        qInfo("heard again %.2f s after the restart",
              std::chrono::duration<double>(Clock::now() - restartedAt).count());
        QVERIFY(count("frames") > frames);
        Heard(5s);
        library->Say(testing::ToBig5("十3"));
        const std::string problem =
            testing::AudibleProblem(Heard(10s), SampleRate, testing::AudibleTexts[0]);
        QVERIFY2(problem.empty(), problem.c_str());
    }
};

QTEST_GUILESS_MAIN(ServerLossTest)
#include "test_server_loss.moc"
