// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine as the library sets it up: what it reads for every text the board
// speaks, and the audio it makes.

#include "big5/big5.h"
#include "govcapi/espeak_library.h"
#include "govcapi/espeak_session.h"
#include "govcapi/voice_text.h"
#include "govcapi/voice_tuning.h"
#include "pitch_track.h"
#include "test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <memory>

using govcapi::EspeakSession;

namespace
{

// What the library hands the engine for a text the board sends.
std::string Spoken(const char* utf8)
{
    return govcapi::PrepareForVoice(big5::ToUtf8(testing::ToBig5(utf8)));
}

// One token a syllable or word: espeak-ng reads each Han character as a word.
QStringList Tokens(const std::vector<std::string>& clauses)
{
    QStringList tokens;
    for (const std::string& clause : clauses)
        tokens += QString::fromStdString(clause).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return tokens;
}

// The pitch contour of a Mandarin syllable, as the voice writes it ("35").
QString Contour(const QString& token)
{
    const auto match = QRegularExpression(QStringLiteral("(\\d+)\\D*$")).match(token);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool ContourHasTone(const QString& contour, QChar tone)
{
    switch (tone.toLatin1()) {
    case '1':
        return contour == QLatin1String("55");
    case '2':
        return contour == QLatin1String("35");
    case '3':
        return contour.startsWith(QLatin1String("21"));
    case '4':
        return contour == QLatin1String("51");
    case '5': // neutral: a level tone, its height taken from the syllable before
        return contour.size() == 2 && contour[0] == contour[1] && contour != QLatin1String("55");
    default:
        return false;
    }
}

// The pinyin with each "*" replaced by the next Latin word of the text.
QString WithLatinWords(const QString& pinyin, const QString& text)
{
    auto words = QRegularExpression(QStringLiteral("[A-Za-z]+")).globalMatch(text);
    QStringList out;
    for (const QString& syllable : pinyin.split(QLatin1Char(' ')))
        out +=
            syllable == QLatin1String("*") && words.hasNext() ? words.next().captured() : syllable;
    return out.join(QLatin1Char(' '));
}

} // namespace

class VoiceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<EspeakSession> engine;

    // Appends the samples of a text as the tuned voice says it; false when
    // synthesis stopped short.
    bool SayInto(const char* utf8, std::vector<std::int16_t>& audio) const
    {
        return engine->Synthesize(Spoken(utf8), [&](const std::int16_t* s, std::size_t n) {
            audio.insert(audio.end(), s, s + n);
            return true;
        });
    }

private slots:
    void initTestCase()
    {
        engine = std::make_unique<EspeakSession>();
        QVERIFY2(engine->ok(), "espeak-ng or its Mandarin voice could not be loaded");
    }

    void cleanupTestCase() { engine.reset(); }

    // espeak-ng never sees control characters: some are its own markup, and
    // one mix of them read out of bounds inside espeak_Synth.
    void controlCharactersBecomePauses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("prepared");
        QTest::newRow("Ctrl-A before a letter") << QByteArray("\x01"
                                                              "B")
                                                << QByteArray(" B");
        QTest::newRow("escape and delete") << QByteArray("a\x1b\x7f"
                                                         "b")
                                           << QByteArray("a  b");
        QTest::newRow("tab and newline") << QByteArray("a\tb\nc") << QByteArray("a b c");
        QTest::newRow("printable stays") << QByteArray("K O") << QByteArray("K O");
    }

    void controlCharactersBecomePauses()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, prepared);
        QCOMPARE(QByteArray::fromStdString(govcapi::PrepareForVoice(text.toStdString())), prepared);
    }

    void readsEveryBoardTextAsMandarin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pinyin");
        for (const testing::BoardText& t : testing::BoardTexts)
            QTest::newRow(t.utf8) << QString::fromUtf8(t.utf8) << QString::fromUtf8(t.pinyin);
    }

    // The voice's phonemes for the text, syllable by syllable, against its
    // phonemes for the pinyin of the table: same syllable, same tone, and no
    // switch to another language but inside a Latin word.
    void readsEveryBoardTextAsMandarin()
    {
        QFETCH(QString, text);
        QFETCH(QString, pinyin);
        const QStringList syllables = pinyin.split(QLatin1Char(' '));
        const QStringList read = Tokens(engine->Phonemes(Spoken(text.toUtf8().constData())));
        const QStringList expected =
            Tokens(engine->Phonemes(WithLatinWords(pinyin, text).toStdString()));
        QCOMPARE(read.size(), syllables.size());
        QCOMPARE(expected.size(), syllables.size());
        for (int i = 0; i < syllables.size(); ++i) {
            const QString& syllable = syllables[i];
            if (syllable == QLatin1String("*"))
                continue;
            const QString where = QStringLiteral("%1 (%2): read %3, expected %4")
                                      .arg(syllable, text, read[i], expected[i]);
            QVERIFY2(!read[i].contains(QLatin1Char('(')), qPrintable(where));
            QVERIFY2(ContourHasTone(Contour(read[i]), syllable.back()), qPrintable(where));
            QVERIFY2(read[i] == expected[i], qPrintable(where));
        }
    }

    // Linux and Windows read every text alike: the same phonemes, tones
    // and switches to English, from the same engine and data.
    void readsEveryBoardTextAsOnEveryPlatform_data()
    {
        QTest::addColumn<int>("row");
        QCOMPARE(testing::BoardPhonemes.size(), testing::BoardTexts.size());
        for (std::size_t i = 0; i < testing::BoardTexts.size(); ++i)
            QTest::newRow(testing::BoardTexts[i].utf8) << int(i);
    }

    void readsEveryBoardTextAsOnEveryPlatform()
    {
        QFETCH(int, row);
        QStringList clauses;
        for (const std::string& clause : engine->Phonemes(Spoken(testing::BoardTexts[row].utf8))) {
            if (!clause.empty())
                clauses += QString::fromStdString(clause);
        }
        QCOMPARE(clauses.join(QStringLiteral(" | ")),
                 QString::fromUtf8(testing::BoardPhonemes[row]));
    }

    void synthesizesAudibleSpeech_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < testing::AudibleTexts.size(); ++i)
            QTest::newRow(testing::AudibleTexts[i].name) << int(i);
    }

    void synthesizesAudibleSpeech()
    {
        QFETCH(int, row);
        const testing::AudibleText& text = testing::AudibleTexts[row];
        std::vector<std::int16_t> audio;
        QVERIFY(SayInto(text.utf8, audio));
        const std::string problem = testing::AudibleProblem(audio, engine->sampleRate(), text);
        QVERIFY2(problem.empty(), problem.c_str());
    }

    // The engine speaks with the library's tuning: its variant selected and
    // its parameters set (read back from espeak-ng itself).
    void speaksWithTheChosenTuning_data()
    {
        const govcapi::VoiceTuning& tuning = govcapi::ChosenTuning();
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("value");
        QTest::newRow("rate") << int(espeakRATE) << tuning.rate;
        QTest::newRow("pitch") << int(espeakPITCH) << tuning.pitch;
        QTest::newRow("range") << int(espeakRANGE) << tuning.range;
    }

    void speaksWithTheChosenTuning()
    {
        QFETCH(int, parameter);
        QFETCH(int, value);
        const std::string variant = std::string("+") + govcapi::ChosenTuning().variant;
        const std::string& voice = engine->voice();
        QVERIFY2(voice.size() > variant.size() &&
                     voice.compare(voice.size() - variant.size(), variant.size(), variant) == 0,
                 voice.c_str());
        const govcapi::EspeakLibrary espeak;
        QVERIFY(espeak.ok());
        QCOMPARE(espeak.getParameter(espeak_PARAMETER(parameter), 1), value);
    }

    // The variant's data is there and heard: a woman's voice, far above the
    // plain voice's 90 Hz, which espeak-ng keeps when it cannot load a variant.
    void speaksInAWomansRange()
    {
        std::vector<std::int16_t> audio;
        QVERIFY(SayInto(testing::Welcome, audio));
        const double median = testing::MedianHz(testing::TrackPitch(audio, engine->sampleRate()));
        QVERIFY2(median > 150, qPrintable(QStringLiteral("median pitch %1 Hz").arg(median)));
    }

    // A third tone said alone, or at a phrase's end, is the full 214: a fall
    // to the bottom of the voice, then a rise well above it (espeak-ng's own
    // tone data falls too little, heard as 23 or 323: the board's data is
    // mended).
    void fullThirdToneFallsAndRises_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("五") << QStringLiteral("5");
        QTest::newRow("九") << QStringLiteral("9");
    }

    void fullThirdToneFallsAndRises()
    {
        QFETCH(QString, text);
        std::vector<std::int16_t> audio;
        QVERIFY(SayInto(text.toUtf8().constData(), audio));
        const testing::ToneShape shape =
            testing::MeasureToneShape(testing::TrackPitch(audio, engine->sampleRate()));
        const QString figures = QStringLiteral("fall %1 st, rise %2 st, lowest at %3")
                                    .arg(shape.fall)
                                    .arg(shape.rise)
                                    .arg(shape.lowestAt);
        QVERIFY2(shape.lowestAt > 0.2 && shape.lowestAt < 0.8 && shape.fall >= 3.5 &&
                     shape.rise >= 5,
                 qPrintable(figures));
    }

    // A first tone said alone stays level at the top of the voice: espeak-ng's
    // own data rises through it by about a semitone, heard as 45 (青, 七); the
    // board's data is mended. (一 is left out: its glide rises into any tone.)
    void firstToneIsLevel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("青") << QStringLiteral("青");
        QTest::newRow("七") << QStringLiteral("7");
        QTest::newRow("三") << QStringLiteral("3");
        QTest::newRow("八") << QStringLiteral("8");
        QTest::newRow("方") << QStringLiteral("方");
        QTest::newRow("灰") << QStringLiteral("灰");
    }

    void firstToneIsLevel()
    {
        QFETCH(QString, text);
        std::vector<std::int16_t> audio;
        QVERIFY(SayInto(text.toUtf8().constData(), audio));
        const testing::LevelShape shape =
            testing::MeasureLevelShape(testing::TrackPitch(audio, engine->sampleRate()));
        const QString figures =
            QStringLiteral("drift %1 st over %2 frames").arg(shape.drift).arg(shape.frames);
        QVERIFY2(shape.frames >= 20 && std::abs(shape.drift) < 0.35, qPrintable(figures));
    }

    // A sink that declines more samples ends the synthesis there.
    void sinkCutsSynthesisShort()
    {
        std::size_t whole = 0;
        const std::string text = Spoken(testing::Welcome);
        engine->Synthesize(text, [&](const std::int16_t*, std::size_t n) {
            whole += n;
            return true;
        });
        std::size_t heard = 0;
        const bool complete = engine->Synthesize(text, [&](const std::int16_t*, std::size_t n) {
            heard += n;
            return false;
        });
        QVERIFY(!complete);
        QVERIFY2(heard > 0 && heard * 20 < whole, qPrintable(QString::number(heard)));
    }

    // An empty or foreign espeak-ng-data folder in the places espeak-ng looks
    // at first is passed over: the voice comes from its own data. Last
    // of the tests: it replaces the engine with new ones.
    void usesOnlyTheSystemsVoiceData_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("folder");
#ifndef _WIN32
        // espeak-ng for Windows never looks in HOME; a third start of the
        // engine there reads its phoneme tables as garbage.
        QTest::newRow("empty folder in HOME") << QByteArray("HOME") << QStringLiteral("home");
#endif
        QTest::newRow("empty folder named by ESPEAK_DATA_PATH")
            << QByteArray("ESPEAK_DATA_PATH") << QStringLiteral("data");
    }

    void usesOnlyTheSystemsVoiceData()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QString, folder);
        // espeak-ng hangs terminating after a second start: the first engine
        // ends before the next starts, and later ones are never terminated.
        engine.reset();
        const QTemporaryDir decoy;
        QVERIFY(QDir(decoy.path()).mkpath(folder + QStringLiteral("/espeak-ng-data")));
        const QByteArray value = (decoy.path() + QLatin1Char('/') + folder).toUtf8();
        const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
        const QByteArray saved = qgetenv(variable.constData());
        qputenv(variable.constData(), value);
        EspeakSession decoyed;
        if (wasSet)
            qputenv(variable.constData(), saved);
        else
            qunsetenv(variable.constData());
        QVERIFY(decoyed.ok());
        std::vector<std::int16_t> audio;
        decoyed.Synthesize(Spoken("十3"), [&](const std::int16_t* s, std::size_t n) {
            audio.insert(audio.end(), s, s + n);
            return true;
        });
        const std::string problem =
            testing::AudibleProblem(audio, decoyed.sampleRate(), testing::AudibleTexts[0]);
        QVERIFY2(problem.empty(), problem.c_str());
    }
};

QTEST_GUILESS_MAIN(VoiceTest)
#include "test_voice.moc"
