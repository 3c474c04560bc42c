// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped govcapi.so on a machine where ALSA has no device at all: every
// call returns, nothing grows, nothing is written to stderr, and the library
// stays usable; a device that appears later is found.

#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

class SilentTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::string later;
    std::unique_ptr<testing::VoiceLibrary> library;

    // stderr sent to a file while alive.
    class StderrCaught
    {
    public:
        explicit StderrCaught(const std::string& path)
            : saved_(dup(STDERR_FILENO)),
              file_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600))
        {
            dup2(file_, STDERR_FILENO);
        }
        ~StderrCaught()
        {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            close(file_);
        }
        StderrCaught(const StderrCaught&) = delete;
        StderrCaught& operator=(const StderrCaught&) = delete;

    private:
        int saved_;
        int file_;
    };

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const std::string config = dir.filePath(QStringLiteral("asound.conf")).toStdString();
        // A further file read only if it exists when ALSA loads its
        // configuration, as Debian's glue reads PulseAudio's only when a
        // server answers then.
        later = dir.filePath(QStringLiteral("later.conf")).toStdString();
        // The default leads to a device that is not there, which ALSA reports.
        std::ofstream(config) << "pcm.!default {\n    type plug\n    slave.pcm \"nowhere\"\n}\n"
                              << "@hooks [ { func load files [ \"" << later
                              << "\" ] errors false } ]\n";
        setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        library = std::make_unique<testing::VoiceLibrary>(GOVCAPI_LIBRARY);
        QVERIFY(library->loaded());
    }

    void everyTextAndStormWithoutDevice()
    {
        for (const testing::BoardText& text : testing::BoardTexts) {
            library->Stop();
            library->Say(testing::ToBig5(text.utf8));
        }
        std::this_thread::sleep_for(300ms);
        const int threads = testing::ThreadCount();
        const long resident = testing::ResidentKiB();
        for (int i = 0; i < 1000; ++i) {
            library->Stop();
            library->Say(testing::ToBig5(testing::BoardTexts[i % testing::BoardTexts.size()].utf8));
            std::this_thread::sleep_for(2ms);
        }
        library->Stop();
        std::this_thread::sleep_for(300ms);
        QCOMPARE(testing::ThreadCount(), threads);
        if (testing::ResidentMemoryTellsLeaks())
            QVERIFY(testing::ResidentKiB() - resident < 8 * 1024);
    }

    // ALSA reports each failed open on stderr; none of it reaches the
    // program's own, across two tries of the device.
    void saysNothingOnStderr()
    {
        const std::string caught = dir.filePath(QStringLiteral("stderr.txt")).toStdString();
        {
            const StderrCaught redirect(caught);
            library->Say(testing::ToBig5("十3"));
            std::this_thread::sleep_for(2500ms);
            library->Say(testing::ToBig5("十3"));
            std::this_thread::sleep_for(500ms);
        }
        std::ifstream written(caught);
        const std::string text((std::istreambuf_iterator<char>(written)),
                               std::istreambuf_iterator<char>());
        QVERIFY2(text.empty(), text.c_str());
    }

    // The device appears (a sound server starts) after the library failed to
    // open one: a later phrase is heard through it.
    void findsADeviceThatAppearsLater()
    {
        const std::string audio = dir.filePath(QStringLiteral("audio.raw")).toStdString();
        const std::string alsaConfig = getenv("ALSA_CONFIG_PATH");
        testing::UseFileDevice(later, audio);
        setenv("ALSA_CONFIG_PATH", alsaConfig.c_str(), 1);
        const auto limit = std::chrono::steady_clock::now() + 8s;
        while (testing::FileSize(audio) == 0 && std::chrono::steady_clock::now() < limit) {
            library->Say(testing::ToBig5("十3"));
            std::this_thread::sleep_for(250ms);
        }
        QVERIFY(testing::WaitForPhrase(audio, 0, 10000));
    }

    // Unloaded with a phrase waiting for a device that is not there.
    void unloadsCleanly()
    {
        library->Say(testing::ToBig5(testing::Welcome));
        QCOMPARE(library->Unload(), 0);
    }
};

QTEST_GUILESS_MAIN(SilentTest)
#include "test_silent.moc"
