// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fault_support.h"
#include "recording_voice_client.h"

#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>

namespace
{

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty one look alike here, so initTestCase checks the bytes
// it gets.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How often the dependent voice laid out at `path` was asked to speak, read
// through its dependency in the same loaded image as the board's.
int DependencySpoken(const QString& path)
{
    // RTLD_NOLOAD gives a handle only if the library is loaded already, so asking never loads the
    // voice; -1 means it is not loaded or the function was not found. dlsym searches the library's
    // dependencies too, where the counter lives. The handle adds a reference, which dlclose below
    // must give back, or the voice would stay loaded after the board lets go.
    void* handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle)
        return -1;
    auto* spoken = reinterpret_cast<int (*)()>(dlsym(handle, "FaultDependencySpoken"));
    const int n = spoken ? spoken() : -1;
    dlclose(handle);
    return n;
}

} // namespace

// Voice library files that are there but cannot serve: the board stays silent
// (or takes the next place that can), and plays on.
class VoiceFaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void brokenVoiceLeavesTheBoardPlaying_data();
    void brokenVoiceLeavesTheBoardPlaying();

private:
    QTemporaryDir dir_;
};

void VoiceFaultsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    const QByteArray library = Read(TestVoicePath(QStringLiteral("recording_voice")));
    // Two literals, because E is a hex digit and would be read as part of the \x7f escape.
    QVERIFY(library.startsWith("\x7f"
                               "ELF"));
    const QDir root(dir_.path());
    for (const char* folder : {"text", "empty", "truncated", "lone", "complete"})
        QVERIFY(root.mkpath(QLatin1String(folder)));
    QVERIFY(Write(root.filePath("text/govcapi.so"), "not a library, just a text\n"));
    QVERIFY(Write(root.filePath("empty/govcapi.so"), QByteArray()));
    // 64 bytes are just the header of a 64-bit ELF file: the magic is right, but the tables the
    // header points to are gone.
    QVERIFY(Write(root.filePath("truncated/govcapi.so"), library.left(64)));

    // The dependent voice with its dependency beside it, and once without.
    const QString dependent = QStringLiteral(PINDORO_DEPENDENT_VOICE);
    QVERIFY(QFile::exists(dependent));
    for (const char* folder : {"lone", "complete"})
        QVERIFY(QFile::copy(dependent, root.filePath(QLatin1String(folder) + "/govcapi.so")));
    // The loader finds a dependency by its file name, so this copy keeps its name, unlike the
    // voice, which is renamed govcapi.so.
    QVERIFY(QFile::copy(QStringLiteral(PINDORO_VOICE_DEPENDENCY),
                        root.filePath("complete/" PINDORO_VOICE_DEPENDENCY_NAME)));
}

// Places are listed in the order the board is to try them, and speaks names the one voice that may
// be heard.
void VoiceFaultsTest::brokenVoiceLeavesTheBoardPlaying_data()
{
    QTest::addColumn<QStringList>("places");
    // "silent", "recorder" (the recording voice speaks) or "dependent".
    QTest::addColumn<QString>("speaks");

    const QDir root(dir_.path());
    const QString text = root.filePath("text/govcapi.so");
    const QString lone = root.filePath("lone/govcapi.so");
    const QString complete = root.filePath("complete/govcapi.so");
    const QString recorder = TestVoicePath(QStringLiteral("recording_voice"));
    QTest::newRow("a text file") << QStringList{text} << "silent";
    QTest::newRow("an empty file") << QStringList{root.filePath("empty/govcapi.so")} << "silent";
    QTest::newRow("a library cut off after its header")
        << QStringList{root.filePath("truncated/govcapi.so")} << "silent";
    QTest::newRow("no stop entry")
        << QStringList{TestVoicePath(QStringLiteral("recording_voice_without_stop"))} << "silent";
    QTest::newRow("no text entry")
        << QStringList{TestVoicePath(QStringLiteral("recording_voice_without_text"))} << "silent";
    QTest::newRow("its dependency missing") << QStringList{lone} << "silent";
    QTest::newRow("its dependency beside it") << QStringList{complete} << "dependent";
    QTest::newRow("a text file, then a voice") << QStringList{text, recorder} << "recorder";
    QTest::newRow("a dependency missing, then a voice")
        << QStringList{lone, recorder} << "recorder";
    // A library that loads without both entries is released: the later place speaks.
    QTest::newRow("no text entry, then a voice")
        << QStringList{TestVoicePath(QStringLiteral("recording_voice_without_text")), recorder}
        << "recorder";
}

void VoiceFaultsTest::brokenVoiceLeavesTheBoardPlaying()
{
    QFETCH(QStringList, places);
    QFETCH(QString, speaks);

    RecordingVoiceClient recorder(TestVoicePath(QStringLiteral("recording_voice")));
    QVERIFY(recorder.ok());
    // Drops what was recorded before, so a call found at the end was made in this row.
    recorder.clear();
    // The count is a running total, so it is its growth that matters, not its value.
    const int dependentBefore = DependencySpoken(places.first());

    auto board = BoardWithVoiceAt(places);
    QVERIFY(ShowAndAsk(*board, 3));
    // A second question shows that the board still plays after the first one; its 7 is what the
    // recorder's calls are searched for.
    QVERIFY(ShowAndAsk(*board, 7));
    QCOMPARE(board->Voice().present(), speaks != QLatin1String("silent"));

    const bool recorded = recorder.calls().contains(RecordingVoiceClient::TextLine("7"));
    // Checked both ways: in the silent and dependent rows the recorder must not have been asked.
    QCOMPARE(recorded, speaks == QLatin1String("recorder"));
    // Must come before board.reset(): the lookup finds the library only while something keeps it
    // loaded.
    if (speaks == QLatin1String("dependent"))
        QVERIFY(DependencySpoken(places.first()) > dependentBefore);
    board.reset();
}

QTEST_MAIN(VoiceFaultsTest)
#include "test_voice_faults.moc"
