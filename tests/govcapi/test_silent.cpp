// The shipped govcapi.so on a machine where ALSA has no device at all: every
// call returns, nothing grows, and the library stays usable.

#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

class SilentTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<testing::VoiceLibrary> library;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const std::string config = dir.filePath(QStringLiteral("asound.conf")).toStdString();
        std::ofstream(config) << "pcm.!default {\n    type hw\n    card 9\n}\n";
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

    // Unloaded with a phrase waiting for a device that is not there.
    void unloadsCleanly()
    {
        library->Say(testing::ToBig5(testing::Welcome));
        QCOMPARE(library->Unload(), 0);
    }
};

QTEST_GUILESS_MAIN(SilentTest)
#include "test_silent.moc"
