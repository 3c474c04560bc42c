// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's window recording from a sound server's source, as from a
// microphone: pulse-source.sh gives a server whose default source hears what
// is played to its default sink, at the pace of its clock. The "parent"
// speaks into that sink, and the server is frozen or killed under a
// recording, by files the test hands pulse-source.sh. Built for Linux (ALSA's
// default device) and for Windows (waveIn under Wine's pulse driver).

#include "govcapi/loudness.h"
#include "govcapi/recording_format.h"
#include "govcapi/wav_file.h"
#include "recorder/level_meter.h"
#include "recorder/recorder_window.h"
#include "recorder/take.h"
#include "wav_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace
{

constexpr int Rate = govcapi::RecordingSampleRate;
constexpr int SaveLimitMs = 30000;
// The room's noise, far below a voice and below what a take keeps as sound:
// heard at the meter, it shows the capture has started.
constexpr double RoomGain = 0.003; // about -70 dBFS
constexpr double HeardRoomDbfs = -100.0;

std::vector<std::int16_t> Scaled(std::vector<std::int16_t> samples, double gain)
{
    for (std::int16_t& s : samples)
        s = std::int16_t(s * gain);
    return samples;
}

// Hands pulse-source.sh a request: a signal for the server, or samples to
// play (PLAY). Written whole before it is seen; under Wine a Unix path is
// one on drive Z:.
bool Request(const QString& name, const QByteArray& contents = {})
{
    QString folder = qEnvironmentVariable("PULSE_SOURCE_SIGNALS");
#ifdef _WIN32
    folder.prepend(QStringLiteral("Z:"));
#endif
    QSaveFile file(folder + "/" + name);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() &&
           file.commit();
}

// How many 20 ms frames of `samples` a voice sounds in.
int SoundingFrames(const std::vector<std::int16_t>& samples)
{
    constexpr std::size_t Frame = Rate / 50;
    int sounding = 0;
    for (std::size_t at = 0; at + Frame <= samples.size(); at += Frame)
        sounding += LevelDbfs(samples.data() + at, Frame) >= -42.0;
    return sounding;
}

bool Play(const std::vector<std::int16_t>& samples)
{
    return Request(QStringLiteral("PLAY"), QByteArray(reinterpret_cast<const char*>(samples.data()),
                                                      qsizetype(samples.size() * 2)));
}

} // namespace

class RecorderServerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<RecorderWindow> window;

    template <typename T> T* Find(const char* name) { return window->findChild<T*>(name); }
    QString Status() { return Find<QLabel>("status")->text(); }
    QByteArray Bytes(const QString& file)
    {
        QFile f(folder + "/" + file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Starts recording `text`; the parent then says `voice`.
    void StartRecording(const QString& text, const std::vector<std::int16_t>& voice)
    {
        QTreeWidget* list = Find<QTreeWidget>("texts");
        const QList<QTreeWidgetItem*> items = list->findItems(text, Qt::MatchExactly, 0);
        QCOMPARE(items.size(), 1);
        list->setCurrentItem(items[0]);
        Find<QLabel>("status")->setText(QStringLiteral("before"));
        QTest::mouseClick(Find<QPushButton>("record"), Qt::LeftButton);
        QVERIFY2(!Find<QPushButton>("record")->isEnabled(), qPrintable(Status()));
        // A capture stream of a server starts a while after its device opens.
        QVERIFY(Play(Scaled(testing::Signature(3, 1.0), RoomGain)));
        QTRY_VERIFY_WITH_TIMEOUT(Find<LevelMeter>("level")->loudest() > HeardRoomDbfs, SaveLimitMs);
        std::vector<std::int16_t> said(std::size_t(Rate / 5), 0);
        said.insert(said.end(), voice.begin(), voice.end());
        QVERIFY(Play(said));
    }
    bool Told()
    {
        return Status() != QLatin1String("before") && Find<QPushButton>("record")->isEnabled();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY2(!qEnvironmentVariableIsEmpty("PULSE_SOURCE_SIGNALS"),
                 "run by tests/recorder/pulse-source.sh");
        folder = dir.filePath("voice");
        window = std::make_unique<RecorderWindow>(folder);
        window->show();
    }
    void cleanupTestCase() { window.reset(); }

    // Heard from the server's source: the parent's words whole, trimmed and
    // brought to the voice's loudness; the take ended by the silence after.
    void recordsFromTheServersSource()
    {
        const std::vector<std::int16_t> voice = Scaled(testing::Signature(7, 0.8), 0.3);
        StartRecording(QStringLiteral("紅色"), voice);
        QTRY_VERIFY_WITH_TIMEOUT(Told(), SaveLimitMs);
        QCOMPARE(Status(), QStringLiteral("The recording of “紅色” is saved."));
        QVERIFY(Find<LevelMeter>("level")->loudest() > -40);
        const std::vector<std::int16_t> saved =
            govcapi::ParseWav(Bytes("hong2-se4.wav").toStdString()).samples;
        QVERIFY2(saved.size() > voice.size() && saved.size() < voice.size() + Rate / 4,
                 qPrintable(QString::number(saved.size())));
        const double found = testing::BestCorrelation(saved, voice);
        QVERIFY2(found > 0.95, qPrintable(QString::number(found)));
        const double level = govcapi::SoundingLevelDbfs(saved.data(), saved.size(), Rate);
        QVERIFY2(std::abs(level - govcapi::SpeechLoudnessDbfs) < 1.0,
                 qPrintable(QString::number(level)));
    }

    // The recording played back through the default output device reaches
    // the server whole: heard again from its source, as a parent hears it;
    // into a sink that is idle, and into one that is playing the room.
    void playsTheRecordingBack_data()
    {
        QTest::addColumn<bool>("sinkIdle");
        QTest::newRow("sink idle") << true;
        QTest::newRow("sink busy") << false;
    }
    void playsTheRecordingBack()
    {
        QFETCH(bool, sinkIdle);
        const std::vector<std::int16_t> saved =
            govcapi::ParseWav(Bytes("hong2-se4.wav").toStdString()).samples;
        QVERIFY(!saved.empty());
        Capture listener;
        std::vector<std::int16_t> heard;
        bool done = false;
        connect(&listener, &Capture::finished,
                [&](const std::vector<std::int16_t>& samples, Capture::Failure) {
                    heard = samples;
                    done = true;
                });
        double latest = -120, loudest = -120;
        connect(&listener, &Capture::levelChanged, [&](double level) {
            latest = level;
            loudest = std::max(loudest, level);
        });
        QVERIFY(listener.Start());
        QVERIFY(Play(Scaled(testing::Signature(3, sinkIdle ? 0.5 : 4.0), RoomGain)));
        QTRY_VERIFY_WITH_TIMEOUT(loudest > HeardRoomDbfs, SaveLimitMs);
        if (sinkIdle) // the room has gone quiet: nothing plays into the sink
            QTRY_VERIFY_WITH_TIMEOUT(latest < HeardRoomDbfs, SaveLimitMs);
        QTest::mouseClick(Find<QPushButton>("play"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(done, SaveLimitMs);
        const int sounding = SoundingFrames(saved);
        // The monitor of an idle sink can miss the first 0.1 s or so of a
        // sound played into it, by ALSA's pulse plug-in or libpulse alike.
        QVERIFY2(SoundingFrames(heard) >= sounding * 8 / 10,
                 qPrintable(QStringLiteral("%1 of %2").arg(SoundingFrames(heard)).arg(sounding)));
        const double found = testing::BestCorrelation(heard, saved);
        QVERIFY2(found > 0.95, qPrintable(QString::number(found)));
    }

    // The server stops answering, or dies, while the parent is talking: the
    // window says so, keeps the earlier recording and leaves no part of the
    // new one behind.
    void deviceFailsWhileRecording_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::newRow("server frozen") << QStringLiteral("STOP");
        QTest::newRow("server gone") << QStringLiteral("KILL");
    }
    void deviceFailsWhileRecording()
    {
        QFETCH(QString, signal);
        const QByteArray earlier = Bytes("hong2-se4.wav");
        QVERIFY(!earlier.isEmpty());
        StartRecording(QStringLiteral("紅色"), Scaled(testing::Signature(9, 8.0), 0.3));
        QTRY_VERIFY_WITH_TIMEOUT(Find<LevelMeter>("level")->loudest() > -40, SaveLimitMs);
        QVERIFY(Request(signal));
        QTRY_VERIFY_WITH_TIMEOUT(Told(), SaveLimitMs);
        QCOMPARE(Status(), QStringLiteral("The microphone stopped while recording: nothing was "
                                          "saved, the earlier recording is kept."));
        QCOMPARE(Bytes("hong2-se4.wav"), earlier);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"hong2-se4.wav", "index.txt"}));
        if (signal == QLatin1String("STOP"))
            QVERIFY(Request(QStringLiteral("CONT")));
    }

    // With the server gone, a new take finds no microphone.
    void noServerLeftIsNoMicrophone()
    {
        QTest::mouseClick(Find<QPushButton>("record"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Told(), SaveLimitMs);
        QVERIFY2(Status().startsWith(QLatin1String("No microphone was found")) ||
                     Status().startsWith(QLatin1String("The microphone stopped")),
                 qPrintable(Status()));
        QVERIFY(!Bytes("hong2-se4.wav").isEmpty());
    }
};

QTEST_MAIN(RecorderServerTest)
#include "test_recorder_server.moc"
