// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's behaviour towards its caller and its device, with a stand-in
// device that takes samples at the pace of real playback and records them.

#include "big5/big5.h"
#include "govcapi/espeak_session.h"
#include "govcapi/speaker.h"
#include "govcapi/voice_text.h"
#include "test_support.h"
#include "wav_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

using Samples = std::vector<std::int16_t>;
using namespace std::chrono_literals;

namespace
{

constexpr auto Patience = 10s;

// What the device saw: each segment is the audio between an open, a drop, a
// pause or a close and the next one.
struct DeviceLog {
    std::mutex mutex;
    std::condition_variable changed;
    int opens = 0, drops = 0, pauses = 0, closes = 0, writes = 0;
    std::vector<Samples> segments{Samples()};
    bool refuseOpen = false;
    bool gateClosed = false;
    bool waitingAtGate = false;
    bool gateTimedOut = false;

    template <typename Condition>
    bool WaitFor(Condition condition, std::chrono::milliseconds limit = Patience)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit, condition);
    }
    void NextSegment()
    {
        if (!segments.back().empty())
            segments.emplace_back();
    }
    std::vector<Samples> Heard()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Samples> heard = segments;
        if (heard.back().empty())
            heard.pop_back();
        return heard;
    }
};

class RecordingDevice final : public govcapi::AudioOutput
{
public:
    explicit RecordingDevice(std::shared_ptr<DeviceLog> log) : log_(std::move(log)) {}

    bool Open(int sampleRate) override
    {
        std::lock_guard<std::mutex> lock(log_->mutex);
        ++log_->opens;
        log_->changed.notify_all();
        rate_ = sampleRate;
        open_ = !log_->refuseOpen;
        return open_;
    }
    bool isOpen() const override { return open_; }
    bool Write(const std::int16_t* samples, std::size_t count) override
    {
        {
            std::unique_lock<std::mutex> lock(log_->mutex);
            if (log_->gateClosed) {
                log_->waitingAtGate = true;
                log_->changed.notify_all();
                log_->gateTimedOut =
                    !log_->changed.wait_for(lock, Patience, [this] { return !log_->gateClosed; });
            }
            log_->segments.back().insert(log_->segments.back().end(), samples, samples + count);
            ++log_->writes;
            log_->changed.notify_all();
        }
        // A device with a full buffer takes samples as fast as it plays them.
        std::this_thread::sleep_for(std::chrono::microseconds(count * 1000000 / rate_));
        return true;
    }
    std::chrono::microseconds Queued() override { return {}; }
    void Drop() override { Mark(&DeviceLog::drops); }
    void Pause() override { Mark(&DeviceLog::pauses); }
    void Close() override
    {
        if (open_)
            Mark(&DeviceLog::closes);
        open_ = false;
    }

private:
    void Mark(int DeviceLog::*counter)
    {
        std::lock_guard<std::mutex> lock(log_->mutex);
        ++(log_.get()->*counter);
        log_->NextSegment();
        log_->changed.notify_all();
    }

    std::shared_ptr<DeviceLog> log_;
    int rate_ = 22050;
    bool open_ = false;
};

std::string Big5(const char* utf8)
{
    return testing::ToBig5(utf8);
}

// Loudness every 20 ms.
std::vector<double> Envelope(const Samples& audio)
{
    constexpr std::size_t frame = 441;
    std::vector<double> envelope;
    for (std::size_t at = 0; at + frame <= audio.size(); at += frame)
        envelope.push_back(testing::Rms(Samples(audio.begin() + at, audio.begin() + at + frame)));
    return envelope;
}

// espeak-ng varies its output a little from one synthesis to the next, so
// two takes of a phrase are compared by length and by the shape of their
// loudness from the first sample on.
// The sounding part: espeak-ng opens a phrase with a pause whose length
// depends on what it read before, and the phrase's loudness is the board's.
Samples Sounding(const Samples& audio)
{
    int peak = 0;
    for (const std::int16_t s : audio)
        peak = std::max(peak, std::abs(int(s)));
    const auto loud = [floor = peak / 50](std::int16_t s) { return std::abs(int(s)) > floor; };
    const auto first = std::find_if(audio.begin(), audio.end(), loud);
    const auto last = std::find_if(audio.rbegin(), audio.rend(), loud).base();
    return first < last ? Samples(first, last) : Samples();
}

bool SoundsAlike(const Samples& heard, const Samples& reference)
{
    const Samples a = Sounding(heard);
    const Samples b = Sounding(reference);
    if (a.empty() || b.empty())
        return false;
    const double lengthRatio = double(a.size()) / double(b.size());
    if (lengthRatio < 0.95 || lengthRatio > 1.05)
        return false;
    const std::vector<double> x = Envelope(a);
    const std::vector<double> y = Envelope(b);
    const std::size_t n = std::min(x.size(), y.size());
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return n > 0 && sxy / std::sqrt(sxx * syy) > 0.9;
}

// Writes `name` with `bytes` in place at once, as the recorder does.
void WriteInPlace(const QString& folder, const QString& name, const std::string& bytes)
{
    QFile file(folder + "/" + name + ".part");
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    file.close();
    QVERIFY(std::rename(qPrintable(file.fileName()), qPrintable(folder + "/" + name)) == 0);
}

} // namespace

class SpeakerTest : public QObject
{
    Q_OBJECT

    // What each text sounds like when synthesized whole, straight to memory.
    std::map<std::string, Samples> reference;
    std::shared_ptr<DeviceLog> log;
    std::unique_ptr<govcapi::Speaker> speaker;

    QTemporaryDir recordings;

    const Samples& Reference(const char* utf8) { return reference.at(utf8); }

    // A folder of recordings, one file for each text, named by its place.
    QString RecordingsFolder(const std::vector<std::pair<const char*, Samples>>& texts)
    {
        const QString folder = recordings.filePath(QString::number(++folders));
        QDir().mkpath(folder);
        std::string index;
        for (const auto& [text, samples] : texts) {
            const QString name = texts.size() == 1 && std::string(text) == "紅色"
                                     ? QStringLiteral("red.wav")
                                     : QString::number(index.size()) + ".wav";
            index += std::string(text) + " = " + name.toStdString() + "\n";
            WriteInPlace(folder, name, testing::WavBytes(samples));
        }
        WriteInPlace(folder, "index.txt", index);
        return folder;
    }
    std::unique_ptr<govcapi::Speaker> RecordedSpeaker(const QString& folder)
    {
        speaker.reset();
        return std::make_unique<govcapi::Speaker>(
            std::make_unique<RecordingDevice>(log), 0ms, 1500ms,
            std::vector<govcapi::RecordingFolder>{{folder.toStdString(), false}});
    }
    int folders = 0;

private slots:
    void initTestCase()
    {
        govcapi::EspeakSession engine;
        QVERIFY(engine.ok());
        // espeak-ng's state outlives a session, and once it has read the
        // welcome a phrase starts without its opening pause: the references
        // are made after it, as the speaker's phrases are.
        for (const char* text : {testing::Welcome, "十3", "紅色", "綠色"}) {
            Samples& audio = reference[text];
            engine.Synthesize(govcapi::PrepareForVoice(big5::ToUtf8(Big5(text))),
                              [&](const std::int16_t* s, std::size_t n) {
                                  audio.insert(audio.end(), s, s + n);
                                  return true;
                              });
            QVERIFY(!audio.empty());
        }
        // The comparison tells phrases apart.
        QVERIFY(!SoundsAlike(Reference("紅色"), Reference("綠色")));
    }

    void init()
    {
        log = std::make_shared<DeviceLog>();
        speaker = std::make_unique<govcapi::Speaker>(std::make_unique<RecordingDevice>(log));
    }

    void cleanup() { speaker.reset(); }

    void speaksAPhraseWholeThenReleasesTheDevice()
    {
        speaker->Say(Big5("十3"));
        QVERIFY(log->WaitFor([&] { return log->closes == 1; }));
        const auto heard = log->Heard();
        QCOMPARE(heard.size(), std::size_t(1));
        QVERIFY(SoundsAlike(heard[0], Reference("十3")));
        QCOMPARE(log->opens, 1);
        QCOMPARE(log->drops, 0);
    }

    void stopCutsThePhrase()
    {
        speaker->Say(Big5(testing::Welcome));
        QVERIFY(log->WaitFor([&] { return log->writes >= 3; }));
        speaker->Stop();
        int writesAtStop = 0;
        {
            std::lock_guard<std::mutex> lock(log->mutex);
            writesAtStop = log->writes;
        }
        QVERIFY(log->WaitFor([&] { return log->closes == 1; }));
        QCOMPARE(log->drops, 1);
        // At most the one chunk that was already on its way to the device.
        QVERIFY2(log->writes <= writesAtStop + 1, qPrintable(QString::number(log->writes)));
        QVERIFY(log->Heard()[0].size() < Reference(testing::Welcome).size() / 2);
    }

    void newPhraseAfterStopIsHeardFromItsStart()
    {
        speaker->Say(Big5(testing::Welcome));
        QVERIFY(log->WaitFor([&] { return log->writes >= 3; }));
        speaker->Stop();
        speaker->Say(Big5("十3"));
        QVERIFY(log->WaitFor([&] { return log->closes == 1; }));
        const auto heard = log->Heard();
        QVERIFY(heard.size() >= 2);
        QVERIFY(SoundsAlike(heard.back(), Reference("十3")));
    }

    // Phrases and stops that come while the worker is held inside the device
    // return to the caller at once; only the last phrase is then spoken.
    void latestPhraseWinsAndTheCallerNeverWaits()
    {
        {
            std::lock_guard<std::mutex> lock(log->mutex);
            log->gateClosed = true;
        }
        speaker->Say(Big5(testing::Welcome));
        QVERIFY(log->WaitFor([&] { return log->waitingAtGate; }));
        speaker->Say(Big5("紅色"));
        speaker->Stop();
        speaker->Say(Big5("綠色"));
        speaker->Say(Big5("十3"));
        {
            std::lock_guard<std::mutex> lock(log->mutex);
            QVERIFY2(log->waitingAtGate && !log->gateTimedOut, "a call waited for the device");
            log->gateClosed = false;
            log->changed.notify_all();
        }
        QVERIFY(log->WaitFor([&] { return log->closes == 1; }));
        const auto heard = log->Heard();
        QCOMPARE(heard.size(), std::size_t(2));
        QVERIFY(heard[0].size() < Reference(testing::Welcome).size() / 2);
        QVERIFY(SoundsAlike(heard[1], Reference("十3")));
        QCOMPARE(log->opens, 1);
    }

    void textsWithNothingToSayOpenNothing_data()
    {
        QTest::addColumn<QByteArray>("big5");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("never Big5") << QByteArray("\xff\xff\xff");
        QTest::newRow("lone lead byte") << QByteArray("\xa4");
    }

    void textsWithNothingToSayOpenNothing()
    {
        QFETCH(QByteArray, big5);
        speaker->Say(big5.toStdString());
        // Long enough for the worker to have reached the device, had it any audio.
        QVERIFY(!log->WaitFor([&] { return log->opens > 0; }, 1s));
        // The worker is still there for the next phrase.
        speaker->Say(Big5("十3"));
        QVERIFY(log->WaitFor([&] { return log->closes == 1; }));
        QVERIFY(SoundsAlike(log->Heard().back(), Reference("十3")));
    }

    void withoutDeviceStaysSilentAndTriesAgain()
    {
        log->refuseOpen = true;
        speaker->Say(Big5("紅色"));
        QVERIFY(log->WaitFor([&] { return log->opens == 1; }));
        speaker->Say(Big5("綠色"));
        QVERIFY(log->WaitFor([&] { return log->opens == 2; }));
        QCOMPARE(log->writes, 0);
        {
            std::lock_guard<std::mutex> lock(log->mutex);
            log->refuseOpen = false;
        }
        speaker->Say(Big5("十3"));
        QVERIFY(log->WaitFor([&] { return log->closes == 1; }));
        QVERIFY(SoundsAlike(log->Heard().back(), Reference("十3")));
    }

    // Phrases that follow one another use the one device; it is closed once
    // none has come for the time it is kept.
    void keepsTheDeviceOpenBetweenPhrases()
    {
        speaker =
            std::make_unique<govcapi::Speaker>(std::make_unique<RecordingDevice>(log), 0ms, 1500ms);
        speaker->Say(Big5("十3"));
        QVERIFY(log->WaitFor([&] { return log->writes > 0; }));
        const auto wholeLength = Reference("十3").size();
        QVERIFY(log->WaitFor([&] { return log->segments.back().size() >= wholeLength; }));
        std::this_thread::sleep_for(300ms);
        speaker->Say(Big5("紅色"));
        QVERIFY(log->WaitFor([&] { return log->closes == 1; }));
        QCOMPARE(log->opens, 1);
        QCOMPARE(log->pauses, 2);
        const auto heard = log->Heard();
        QCOMPARE(heard.size(), std::size_t(2));
        QVERIFY(SoundsAlike(heard.back(), Reference("紅色")));
    }

    void recordedTextIsPlayedOthersSynthesised()
    {
        const Samples red = testing::Signature(1);
        const QString folder = RecordingsFolder({{"紅色", red}});
        speaker = RecordedSpeaker(folder);
        speaker->Say(Big5("紅色"));
        QVERIFY(log->WaitFor([&] { return log->pauses == 1; }));
        speaker->Say(Big5("綠色"));
        QVERIFY(log->WaitFor([&] { return log->pauses == 2; }));
        const auto heard = log->Heard();
        QCOMPARE(heard.size(), std::size_t(2));
        QCOMPARE(heard[0].size(), red.size());
        QVERIFY(testing::BestCorrelation(heard[0], red) > 0.99);
        QVERIFY(SoundsAlike(heard[1], Reference("綠色")));
        QVERIFY(testing::BestCorrelation(heard[1], red) < 0.5);
        // One device for both: the recording has the voice's own rate.
        QCOMPARE(log->opens, 1);
    }

    void stopAndNewPhraseCutARecording()
    {
        const Samples welcome = testing::Signature(2, 4.0);
        speaker = RecordedSpeaker(RecordingsFolder({{testing::Welcome, welcome}}));
        speaker->Say(Big5(testing::Welcome));
        QVERIFY(log->WaitFor([&] { return log->writes >= 3; }));
        speaker->Stop();
        QVERIFY(log->WaitFor([&] { return log->drops == 1; }));
        speaker->Say(Big5(testing::Welcome));
        QVERIFY(log->WaitFor([&] { return log->writes >= 10; }));
        speaker->Say(Big5("十3"));
        QVERIFY(log->WaitFor([&] { return log->pauses == 1; }));
        const auto heard = log->Heard();
        QCOMPARE(heard.size(), std::size_t(3));
        QVERIFY(heard[0].size() < welcome.size() / 2);
        QVERIFY(heard[1].size() < welcome.size() / 2);
        QVERIFY(SoundsAlike(heard[2], Reference("十3")));
    }

    // Recordings are read once: one replaced while the speaker runs is heard
    // from the next speaker (the board's next start) on.
    void replacedRecordingIsHeardFromTheNextStart()
    {
        const Samples first = testing::Signature(3), second = testing::Signature(4);
        const QString folder = RecordingsFolder({{"紅色", first}});
        speaker = RecordedSpeaker(folder);
        speaker->Say(Big5("紅色"));
        QVERIFY(log->WaitFor([&] { return log->pauses == 1; }));
        WriteInPlace(folder, "red.wav", testing::WavBytes(second));
        speaker->Say(Big5("紅色"));
        QVERIFY(log->WaitFor([&] { return log->pauses == 2; }));
        speaker = RecordedSpeaker(folder);
        speaker->Say(Big5("紅色"));
        QVERIFY(log->WaitFor([&] { return log->pauses == 3; }));
        const auto heard = log->Heard();
        QCOMPARE(heard.size(), std::size_t(3));
        QVERIFY(testing::BestCorrelation(heard[0], first) > 0.99);
        QVERIFY(testing::BestCorrelation(heard[1], first) > 0.99);
        QVERIFY(testing::BestCorrelation(heard[2], second) > 0.99);
    }

    void destroyingMidPhraseCutsIt()
    {
        speaker->Say(Big5(testing::Welcome));
        QVERIFY(log->WaitFor([&] { return log->writes >= 3; }));
        speaker.reset();
        QCOMPARE(log->closes, 1);
        QVERIFY(log->Heard()[0].size() < Reference(testing::Welcome).size() / 2);
    }
};

QTEST_GUILESS_MAIN(SpeakerTest)
#include "test_speaker.moc"
