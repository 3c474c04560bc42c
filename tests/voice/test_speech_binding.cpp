// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "big5/big5_qt.h"
#include "board/shape.h"
#include "board_fixture.h"
#include "loaded_library.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{

// The calls the board makes while it builds its starting look, then shows.
const QStringList StartUpCalls = {
    QStringLiteral("stop"),           SpokenLine(QStringLiteral("圓形")),
    QStringLiteral("stop"),           QStringLiteral("stop"),
    SpokenLine(QStringLiteral("十")), QStringLiteral("stop"),
    QStringLiteral("stop"),           SpokenLine(QStringLiteral("回到原來的樣子")),
    QStringLiteral("stop"),
};

} // namespace

// Checks which voice library the board binds, what it sends there and when it lets go. The
// recording library keeps its calls in its own static memory, so a RecordingVoiceClient opened on
// the same file reads what the binding or the board sent. That memory lasts while the library
// stays loaded, which is why the tests clear it before the calls they count.
class SpeechBindingTest : public QObject
{
    Q_OBJECT
private slots:
    void firstPlaceThatLoadsWins_data();
    void firstPlaceThatLoadsWins();
    void missingEntryLeavesTheBoardSilent_data();
    void missingEntryLeavesTheBoardSilent();
    void startUpStopsEachStepThenWelcomes();
    void destroyStopsThenReleases();
    void emptyTextIsPassedAsEmptyString();
    void currentFolderIsNeverSearched();
    void defaultPlacesAreTheProductFolderThenOurOwn();
};

void SpeechBindingTest::firstPlaceThatLoadsWins_data()
{
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<int>("chosen"); // index into places, or -1 for none
    QTemporaryDir scratch;
    const QString missing = TestVoicePath(QStringLiteral("nonexistent"));
    const QString good = TestVoicePath(QStringLiteral("recording_voice"));
    // Only the path is named here; the test itself writes the junk file before it loads anything.
    const QString notALibrary = TestVoicePath(QStringLiteral("not_a_library"));
    const QString folder = TestVoicesFolder();
    QTest::newRow("first wins over second")
        << QStringList{good, TestVoicePath(QStringLiteral("recording_voice_without_stop"))} << 0;
    QTest::newRow("second when first is missing") << QStringList{missing, good} << 1;
    QTest::newRow("second when first is not a library") << QStringList{notALibrary, good} << 1;
    QTest::newRow("second when first is a folder") << QStringList{folder, good} << 1;
    // This file does load, and the gap shows only when its entries are looked up. It must then be
    // released and the next place tried.
    QTest::newRow("second when first lacks the stop entry")
        << QStringList{TestVoicePath(QStringLiteral("recording_voice_without_stop")), good} << 1;
    QTest::newRow("second when first lacks the text entry")
        << QStringList{TestVoicePath(QStringLiteral("recording_voice_without_text")), good} << 1;
    // Between them the two libraries have both entries, but a binding takes both from one library
    // or none.
    QTest::newRow("none when both lack an entry")
        << QStringList{TestVoicePath(QStringLiteral("recording_voice_without_stop")),
                       TestVoicePath(QStringLiteral("recording_voice_without_text"))}
        << -1;
    // Given a bare file name, the system's loader would look through its own search folders, so
    // such a place is passed over.
    QTest::newRow("a relative name is never searched for") << QStringList{VoiceFileName} << -1;
    QTest::newRow("nothing anywhere") << QStringList{missing, notALibrary} << -1;
}

void SpeechBindingTest::firstPlaceThatLoadsWins()
{
    QFETCH(QStringList, places);
    QFETCH(int, chosen);
    // The folder has to exist first, as opening a file for writing does not create it.
    QDir().mkpath(TestVoicesFolder() + QStringLiteral("/not_a_library"));
    QFile junk(TestVoicePath(QStringLiteral("not_a_library")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a shared library\n");
    junk.close();

    SpeechBinding binding;
    std::vector<std::string> list;
    for (const QString& p : places)
        list.push_back(p.toStdString());
    binding.Load(list);
    QCOMPARE(binding.present(), chosen >= 0);
    // Every place before the chosen one was passed over or released at once.
    for (int i = 0; i < (chosen >= 0 ? chosen : places.size()); ++i)
        QVERIFY2(!IsLoaded(places[i]), qPrintable(places[i]));
    if (chosen < 0) {
        QVERIFY(binding.place().empty());
        return;
    }
    const QString loaded = QString::fromStdString(binding.place());
    QVERIFY2(SamePlace(loaded, places[chosen]), qPrintable(loaded));
    // Must come before the client below is made: the client opens the same library, and the check
    // would then pass even if the binding had let it go.
    QVERIFY(IsLoaded(loaded)); // as the platform's own loader sees it
    // The entries bound are that library's own: a phrase reaches it.
    const RecordingVoiceClient voice(loaded);
    QVERIFY(voice.ok());
    voice.clear();
    // One Big5 character of two bytes, which the recorder writes as "text a440". Speak sends a
    // stop first, so a new phrase cuts the one before.
    binding.Speak(QByteArrayLiteral("\xa4\x40"));
    QCOMPARE(voice.calls(),
             (QStringList{QStringLiteral("stop"), RecordingVoiceClient::TextLine("\xa4\x40")}));
}

void SpeechBindingTest::missingEntryLeavesTheBoardSilent_data()
{
    QTest::addColumn<QString>("variant");
    QTest::newRow("without stop") << "recording_voice_without_stop";
    QTest::newRow("without text") << "recording_voice_without_text";
}

void SpeechBindingTest::missingEntryLeavesTheBoardSilent()
{
    QFETCH(QString, variant);
    const QString path = TestVoicePath(variant);
    // Opened before the board and kept after it, so the record can still be read once the board is
    // gone. A library that lacks one speech entry still has the recorder's own functions.
    RecordingVoiceClient voice(path);
    QVERIFY(voice.ok());
    voice.clear();
    {
        // The inner block destroys the board before the record is read, so a stop sent on
        // destruction would be noticed too.
        TForm1 board(EnvironmentWithVoiceAt({path}));
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        QVERIFY(!board.Voice().present());
        QVERIFY(board.Voice().place().empty());
        // The board must keep working without a voice: after 3 the shapes at index 0 to 2 are
        // shown, and the one at index 3 is hidden.
        QTest::keyClick(&board, Qt::Key_3);
        QTest::keyClick(&board, Qt::Key_R);
        QCOMPARE(board.Controls().Shapes[0]->isVisible(), true);
        QCOMPARE(board.Controls().Shapes[3]->isVisible(), false);
    }
    QCOMPARE(voice.calls(), QStringList()); // not even the start-up stops
}

void SpeechBindingTest::startUpStopsEachStepThenWelcomes()
{
    const QString path = TestVoicePath(QStringLiteral("recording_voice"));
    RecordingVoiceClient voice(path);
    // Cleared before the board is built, because here the calls made while building are themselves
    // under test.
    voice.clear();
    TForm1 board(EnvironmentWithVoiceAt({path}));
    QCOMPARE(voice.calls(), StartUpCalls);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const QStringList welcomed =
        StartUpCalls +
        QStringList{QStringLiteral("stop"),
                    SpokenLine(QStringLiteral("歡迎使用『Tessivar』提供的『Pindoro』教學"))};
    QCOMPARE(voice.calls(), welcomed);
    board.hide();
    board.show(); // shown once more: welcomed once more
    // Two showings of two calls each, a stop and the welcome: 9 start-up calls and 4 more make 13.
    QCOMPARE(voice.calls().size(), StartUpCalls.size() + 4);
}

void SpeechBindingTest::destroyStopsThenReleases()
{
    const QString path = TestVoicePath(QStringLiteral("recording_voice"));
    // Both are held by pointer so that the test decides the order in which they go. The library
    // has two users, the client and the board.
    auto voice = std::make_unique<RecordingVoiceClient>(path);
    auto board = std::make_unique<TForm1>(EnvironmentWithVoiceAt({path}));
    voice->clear();
    board.reset();
    QCOMPARE(voice->calls(), QStringList{QStringLiteral("stop")});
    // With the client gone too, the library can only still be loaded if the board failed to
    // release it.
    voice.reset();
    QVERIFY(!IsLoaded(path));
}

// The colour painted here has no phrase, so the text is empty. The recorder writes "text" alone
// for an empty string and "null" for a null pointer, which tells the two apart.
void SpeechBindingTest::emptyTextIsPassedAsEmptyString()
{
    RecordedBoard f;
    f.board->PaintAll(0x00123456);
    QCOMPARE(f.voice.calls(), (QStringList{QStringLiteral("stop"), QStringLiteral("text")}));
}

void SpeechBindingTest::currentFolderIsNeverSearched()
{
    QTemporaryDir here;
    const QString planted = QDir::toNativeSeparators(here.filePath(VoiceFileName));
    // A complete, working library under the very name the board looks for: if the current folder
    // were searched, it would load and bind.
    QVERIFY(QFile::copy(TestVoicePath(QStringLiteral("recording_voice")), planted));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(here.path()));
    // With a voice in the product folder the board would rightly be present, and the test could
    // prove nothing.
    if (QFile::exists(ProductVoicePlace))
        QSKIP("a voice library is installed in the product folder on this machine");
    TForm1 board; // the real places
    // The places are tried while the board is built, so the old folder can be restored at once,
    // before a failing check leaves the test.
    QDir::setCurrent(before);
    QVERIFY(!board.Voice().present());
    QVERIFY(!IsLoaded(planted));
}

// The order matters, since the first place that loads wins: an installed product's voice goes
// before the one beside the program.
void SpeechBindingTest::defaultPlacesAreTheProductFolderThenOurOwn()
{
    const std::vector<std::string> places = DefaultVoicePlaces();
    QCOMPARE(int(places.size()), 2);
    QCOMPARE(QString::fromStdString(places[0]), ProductVoicePlace);
    QCOMPARE(QString::fromStdString(places[1]),
             QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                      VoiceFileName));
    // A relative place would be passed over by Load, so the program's own folder has to be given
    // in full.
    QVERIFY(QDir::isAbsolutePath(QString::fromStdString(places[1])));
}

QTEST_MAIN(SpeechBindingTest)
#include "test_speech_binding.moc"
