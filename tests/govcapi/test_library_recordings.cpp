// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped govcapi.so with a family's recordings in the user's data
// folder: loaded with dlopen as the board loads it, heard through ALSA
// writing to a file over the null device.

#include "test_support.h"
#include "wav_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

namespace
{

constexpr int PhraseLimitMs = 15000;
constexpr int SampleRate = 22050;

void Write(const QString& path, const std::string& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

} // namespace

class LibraryRecordingsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::string audio;
    std::unique_ptr<testing::VoiceLibrary> library;
    const std::vector<std::int16_t> red = testing::Signature(11, 0.8);

    std::vector<std::int16_t> Hear(const char* utf8)
    {
        const long before = testing::FileSize(audio);
        library->Say(testing::ToBig5(utf8));
        if (!testing::WaitForPhrase(audio, before, PhraseLimitMs))
            return {};
        return testing::ReadSamples(audio, before);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QString voice = dir.filePath("data/pindoro/voice");
        QVERIFY(QDir().mkpath(voice));
        Write(voice + "/hong2-se4.wav", testing::WavBytes(red));
        Write(voice + "/lv4-se4.wav", testing::WavBytes(red).substr(0, 500));
        Write(voice + "/index.txt", "紅色 = hong2-se4.wav\n綠色 = lv4-se4.wav\n");
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        audio = dir.filePath(QStringLiteral("audio.raw")).toStdString();
        testing::UseFileDevice(dir.filePath(QStringLiteral("asound.conf")).toStdString(), audio);
        library = std::make_unique<testing::VoiceLibrary>(GOVCAPI_LIBRARY);
        QVERIFY(library->loaded());
    }

    void cleanupTestCase() { library.reset(); }

    void recordingReachesTheDevice()
    {
        const std::vector<std::int16_t> heard = Hear("紅色");
        QVERIFY(heard.size() >= red.size());
        const double correlation = testing::BestCorrelation(heard, red);
        QVERIFY2(correlation > 0.95, qPrintable(QString::number(correlation)));
    }

    // The damaged recording of 綠色 is passed over: the voice reads it.
    void textsWithoutAUsableRecordingAreSynthesised_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("damaged recording") << QStringLiteral("綠色");
        QTest::newRow("none") << QStringLiteral("十3");
    }
    void textsWithoutAUsableRecordingAreSynthesised()
    {
        QFETCH(QString, text);
        const std::vector<std::int16_t> heard = Hear(text.toUtf8().constData());
        const std::string problem =
            testing::AudibleProblem(heard, SampleRate, {"text", "", 0.3, 3.0});
        QVERIFY2(problem.empty(), problem.c_str());
        QVERIFY(testing::BestCorrelation(heard, red) < 0.5);
    }
};

QTEST_GUILESS_MAIN(LibraryRecordingsTest)
#include "test_library_recordings.moc"
