// The shipped govcapi.so through the real libasound, with ALSA's default
// device a plug-in that stands for a sound server the test kills and starts:
// a device left behind by a dead server fails every write while its recovery
// succeeds, as PipeWire's does.

#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr int SampleRate = 22050;

// CPU time of every thread of this process but the calling one, in seconds.
double OtherThreadsCpu()
{
    const long self = syscall(SYS_gettid);
    const double tick = double(sysconf(_SC_CLK_TCK));
    double seconds = 0;
    const std::unique_ptr<DIR, int (*)(DIR*)> tasks(opendir("/proc/self/task"), closedir);
    while (dirent* entry = tasks ? readdir(tasks.get()) : nullptr) {
        if (entry->d_name[0] == '.' || std::atol(entry->d_name) == self)
            continue;
        std::ifstream stat(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // Fields after the command's closing parenthesis; utime and stime are
        // the 12th and 13th of them.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 1; i <= 13 && rest >> field; ++i) {
            if (i == 12)
                utime = std::atof(field.c_str());
            if (i == 13)
                stime = std::atof(field.c_str());
        }
        seconds += (utime + stime) / tick;
    }
    return seconds;
}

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
        const double cpu = OtherThreadsCpu();
        const auto killedAt = Clock::now();
        for (int i = 0; i < 6; ++i) {
            std::this_thread::sleep_for(250ms);
            library->Say(testing::ToBig5("十3"));
        }
        const double share = (OtherThreadsCpu() - cpu) /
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
