// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's window as a parent uses it, recording from ALSA's default
// device, which the test points at the file plug-in: capture reads a file
// holding the synthetic voice's reading (the "parent"), playback appends to
// another file.

#include "board/spoken_texts.h"
#include "govcapi/espeak_session.h"
#include "govcapi/loudness.h"
#include "govcapi/recording_format.h"
#include "govcapi/recording_index.h"
#include "govcapi/voice_text.h"
#include "govcapi/wav_file.h"
#include "recorder/level_meter.h"
#include "recorder/recorder_window.h"
#include "recorder/take.h"
#include "test_support.h"
#include "wav_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <alsa/asoundlib.h>
#include <atomic>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Samples = std::vector<std::int16_t>;
Q_DECLARE_METATYPE(Samples)

namespace
{

constexpr int Rate = govcapi::RecordingSampleRate;
constexpr int SaveLimitMs = 20000;

// Every text the board says, as a parent expects to find them.
const QStringList BoardTexts = {
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "十",
    "紅色",
    "橙色",
    "黃色",
    "綠色",
    "青色",
    "藍色",
    "紫色",
    "粉紅色",
    "白色",
    "灰色",
    "黑色",
    "變紅色",
    "變橙色",
    "變黃色",
    "變綠色",
    "變青色",
    "變藍色",
    "變紫色",
    "變粉紅色",
    "變白色",
    "變灰色",
    "改變顏色",
    "回到原來的樣子",
    "圓形",
    "圓角方形",
    "正方形",
    "歡迎使用『Tessivar』提供的『Pindoro』教學",
};

Samples Scaled(const Samples& in, double gain)
{
    Samples out;
    for (std::int16_t s : in)
        out.push_back(std::int16_t(std::clamp(s * gain, -32768.0, 32767.0)));
    return out;
}

void WriteRaw(const std::string& path, const Samples& samples)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
}

// Points ALSA's default device at the file plug-in, capturing from `input`
// and playing into `output`, or at a device that does not exist.
void UseDevice(const std::string& config, const std::string& input, const std::string& output)
{
    std::ofstream file(config, std::ios::trunc);
    if (input.empty()) {
        file << "pcm.!default { type hw card 99 }\n";
    } else {
        file << "pcm.!default {\n  type file\n  slave.pcm \"sink\"\n"
             << "  file \"|cat >> '" << output << "'\"\n"
             << "  infile \"" << input << "\"\n  format \"raw\"\n}\n"
             << "pcm.sink { type null }\n";
    }
    file.close();
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    // Read afresh by the next opening.
    snd_config_update_free_global();
}

} // namespace

class RecorderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::string config, input, output;
    QString folder;
    std::map<QString, Samples> parent;
    std::unique_ptr<RecorderWindow> window;

    template <typename T> T* Find(const char* name) { return window->findChild<T*>(name); }
    QString Status() { return Find<QLabel>("status")->text(); }

    void Select(const QString& text)
    {
        QTreeWidget* list = Find<QTreeWidget>("texts");
        const QList<QTreeWidgetItem*> items = list->findItems(text, Qt::MatchExactly, 0);
        QCOMPARE(items.size(), 1);
        list->setCurrentItem(items[0]);
    }
    // The parent says `samples` after some silence, then keeps quiet.
    void Speak(const Samples& samples)
    {
        Samples take(std::size_t(Rate * 0.3), 0);
        take.insert(take.end(), samples.begin(), samples.end());
        take.insert(take.end(), std::size_t(Rate * 2), 0);
        WriteRaw(input, take);
        UseDevice(config, input, output);
    }
    // Records `text` and waits for the window to tell what became of it.
    void Record(const QString& text)
    {
        Select(text);
        const QString before = QStringLiteral("before");
        Find<QLabel>("status")->setText(before);
        QTest::mouseClick(Find<QPushButton>("record"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Status() != before && Find<QPushButton>("record")->isEnabled(),
                                 SaveLimitMs);
    }
    Samples Saved(const QString& file)
    {
        QFile wav(folder + "/" + file);
        if (!wav.open(QIODevice::ReadOnly))
            return {};
        return govcapi::ParseWav(wav.readAll().toStdString()).samples;
    }
    QByteArray Bytes(const QString& file)
    {
        QFile f(folder + "/" + file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        config = dir.filePath("asound.conf").toStdString();
        input = dir.filePath("input.raw").toStdString();
        output = dir.filePath("output.raw").toStdString();
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        folder = dir.filePath("data/pindoro/voice");
        UseDevice(config, input, output);
        WriteRaw(input, {});
        if (qEnvironmentVariableIsSet("PINDORO_EXPECT_CHINESE"))
            return;
        govcapi::EspeakSession engine;
        QVERIFY(engine.ok());
        for (const char* text : {"紅色", "綠色", "十"}) {
            Samples& audio = parent[QString::fromUtf8(text)];
            engine.Synthesize(govcapi::PrepareForVoice(text),
                              [&](const std::int16_t* s, std::size_t n) {
                                  audio.insert(audio.end(), s, s + n);
                                  return true;
                              });
            QVERIFY(!audio.empty());
        }
    }

    void init() { window = std::make_unique<RecorderWindow>(VoiceFolder::UserFolder()); }
    void cleanup() { window.reset(); }

    void speaksTheSystemsLanguage()
    {
        const bool chinese = qEnvironmentVariableIsSet("PINDORO_EXPECT_CHINESE");
        QCOMPARE(window->windowTitle(),
                 chinese ? QStringLiteral("Pindoro 錄音") : QStringLiteral("Pindoro Recorder"));
        QCOMPARE(Find<QPushButton>("record")->text(),
                 chinese ? QStringLiteral("錄音") : QStringLiteral("Record"));
    }

    // The list is the board's own: every text it says, each with a pinyin
    // syllable for every character and a file name a person can read.
    void listsEveryTextTheBoardSays()
    {
        QTreeWidget* list = Find<QTreeWidget>("texts");
        QStringList shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown << list->topLevelItem(i)->text(0);
        QCOMPARE(shown, BoardTexts);
        QStringList names;
        for (const SpokenText& text : SpokenTexts()) {
            int hanAndDigits = 0;
            for (QChar c : text.characters)
                hanAndDigits += c.isDigit() || c.script() == QChar::Script_Han;
            const int latin = text.characters.contains("Pindoro") ? 2 : 0;
            QCOMPARE(text.pinyin.split(' ').size(), hanAndDigits + latin);
            QVERIFY2(QRegularExpression("^[A-Za-z0-9-]+\\.wav$").match(text.fileName).hasMatch(),
                     qPrintable(text.fileName));
            names << text.fileName;
        }
        names.removeDuplicates();
        QCOMPARE(names.size(), BoardTexts.size());
        QCOMPARE(Find<QLabel>("count")->text(), QStringLiteral("0 of 37 texts recorded"));
    }

    // The take is trimmed, brought to the voice's loudness and saved where
    // the voice library reads it; the meter showed the voice.
    void recordsATextIntoTheLibrarysFolder()
    {
        const Samples voice = Scaled(parent["紅色"], 0.25);
        Speak(voice);
        const long before = testing::FileSize(output);
        Record("紅色");
        // The file plug-in also writes what was captured: the take ended a
        // second after the voice, not at the longest recording.
        const double captured = double(testing::FileSize(output) - before) / 2 / Rate;
        QVERIFY2(captured < double(voice.size()) / Rate + 0.3 + 1.5,
                 qPrintable(QString::number(captured)));
        QCOMPARE(Status(), QStringLiteral("The recording of “紅色” is saved."));
        QVERIFY(Find<LevelMeter>("level")->loudest() > -30);
        const Samples saved = Saved("hong2-se4.wav");
        QVERIFY(!saved.empty());
        // Trimmed: at most the margins left of the 0.3 s and 2 s of silence.
        QVERIFY2(saved.size() < voice.size() + Rate / 5, qPrintable(QString::number(saved.size())));
        QVERIFY(testing::BestCorrelation(saved, voice) > 0.99);
        QVERIFY(std::abs(govcapi::SoundingLevelDbfs(saved.data(), saved.size(), Rate) -
                         govcapi::SpeechLoudnessDbfs) < 1.0);
        const govcapi::RecordingIndex index = govcapi::ParseIndex(Bytes("index.txt").toStdString());
        QCOMPARE(index.entries.size(), std::size_t(1));
        QCOMPARE(index.entries[0].text, std::string("紅色"));
        QCOMPARE(Find<QLabel>("count")->text(), QStringLiteral("1 of 37 texts recorded"));
        QVERIFY(Find<QPushButton>("play")->isEnabled());
    }

    void playsTheRecordingAndTheComputersReading()
    {
        Select("紅色");
        const long before = testing::FileSize(output);
        QTest::mouseClick(Find<QPushButton>("play"), Qt::LeftButton);
        QVERIFY(testing::WaitForPhrase(output, before, 10000));
        QVERIFY(testing::BestCorrelation(testing::ReadSamples(output, before),
                                         Saved("hong2-se4.wav")) > 0.99);
        // 綠色 has no recording: the computer reads it.
        Select("綠色");
        const long beforeListen = testing::FileSize(output);
        QTest::mouseClick(Find<QPushButton>("listen"), Qt::LeftButton);
        QVERIFY(testing::WaitForPhrase(output, beforeListen, 10000));
        const Samples heard = testing::ReadSamples(output, beforeListen);
        QVERIFY(testing::Rms(heard) > 300);
        const double length = double(heard.size()) / double(parent["綠色"].size());
        QVERIFY2(length > 0.8 && length < 1.5, qPrintable(QString::number(length)));
    }

    // A take that cannot be used is refused in a sentence, and the earlier
    // recording stays as it was.
    void badTakesKeepTheEarlierRecording_data()
    {
        QTest::addColumn<double>("gain");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("silent") << 0.0 << "No sound was heard";
        QTest::newRow("too quiet") << 0.01 << "too quiet to use";
        QTest::newRow("clipped") << 30.0 << "too loud and clipped";
    }
    void badTakesKeepTheEarlierRecording()
    {
        QFETCH(double, gain);
        QFETCH(QString, sentence);
        const QByteArray earlier = Bytes("hong2-se4.wav");
        QVERIFY(!earlier.isEmpty());
        Speak(Scaled(parent["紅色"], gain));
        Record("紅色");
        QVERIFY2(Status().contains(sentence), qPrintable(Status()));
        QCOMPARE(Bytes("hong2-se4.wav"), earlier);
    }

    void noInputDeviceIsSaidInASentence()
    {
        const QByteArray earlier = Bytes("hong2-se4.wav");
        UseDevice(config, {}, {});
        Select("紅色");
        QTest::mouseClick(Find<QPushButton>("record"), Qt::LeftButton);
        QCOMPARE(Status(), QStringLiteral("No microphone was found: connect one and try again. "
                                          "Earlier recordings are kept."));
        QVERIFY(Find<QPushButton>("record")->isEnabled());
        QCOMPARE(Bytes("hong2-se4.wav"), earlier);
    }

    // The disk fills up halfway through the file: the earlier recording is
    // still the one in place, and no part of the new one is left behind.
    void fullDiskKeepsTheEarlierRecording()
    {
        const QByteArray earlier = Bytes("hong2-se4.wav");
        Speak(Scaled(parent["紅色"], 0.5));
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = rlim_t(earlier.size() / 3);
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        Record("紅色");
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY2(Status().startsWith("The recording could not be saved"), qPrintable(Status()));
        QCOMPARE(Bytes("hong2-se4.wav"), earlier);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"hong2-se4.wav", "index.txt"}));
    }

    // A parent who keeps talking stops the take by the button. The
    // microphone is a pipe the test feeds at the pace of speech.
    void stopButtonEndsTheTake()
    {
        const std::string pipe = dir.filePath("talking.fifo").toStdString();
        QVERIFY(mkfifo(pipe.c_str(), 0600) == 0);
        UseDevice(config, pipe, output);
        std::atomic<bool> quit{false};
        std::thread talker([&] {
            const int fd = open(pipe.c_str(), O_WRONLY);
            const Samples voice = testing::Signature(5, 1.0);
            while (fd >= 0 && !quit) {
                if (write(fd, voice.data(), voice.size() / 10 * 2) < 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (fd >= 0)
                close(fd);
        });
        Select("十");
        Find<QLabel>("status")->clear();
        QTest::mouseClick(Find<QPushButton>("record"), Qt::LeftButton);
        QVERIFY(!Find<QPushButton>("record")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(Find<LevelMeter>("level")->loudest() > -30, SaveLimitMs);
        QTest::mouseClick(Find<QPushButton>("stop"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Find<QPushButton>("record")->isEnabled(), SaveLimitMs);
        quit = true;
        talker.join();
        QCOMPARE(Status(), QStringLiteral("The recording of “十” is saved."));
        const Samples saved = Saved("shi2.wav");
        QVERIFY(!saved.empty());
        QVERIFY(saved.size() < std::size_t(govcapi::MaxRecordingSeconds - 1) * Rate);
        Select("十");
        QTest::mouseClick(Find<QPushButton>("delete"), Qt::LeftButton);
    }

    void reRecordingReplacesAndDeleteRemoves()
    {
        Speak(Scaled(parent["十"], 0.5));
        Record("紅色");
        QVERIFY(testing::BestCorrelation(Saved("hong2-se4.wav"), parent["十"]) > 0.99);
        Speak(parent["綠色"]);
        Record("綠色");
        QCOMPARE(Find<QLabel>("count")->text(), QStringLiteral("2 of 37 texts recorded"));
        Select("紅色");
        QTest::mouseClick(Find<QPushButton>("delete"), Qt::LeftButton);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"index.txt", "lv4-se4.wav"}));
        const govcapi::RecordingIndex index = govcapi::ParseIndex(Bytes("index.txt").toStdString());
        QCOMPARE(index.entries.size(), std::size_t(1));
        QCOMPARE(index.entries[0].text, std::string("綠色"));
        QCOMPARE(Find<QLabel>("count")->text(), QStringLiteral("1 of 37 texts recorded"));
        QVERIFY(!Find<QPushButton>("play")->isEnabled());
    }
};

QTEST_MAIN(RecorderTest)
#include "test_recorder.moc"
