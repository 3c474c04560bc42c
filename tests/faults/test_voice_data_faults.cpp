// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The board with its own voice over espeak-ng data that is damaged or cannot
// be read: it stays up, silent, with one line in its log. Each row runs the
// real board in a process of its own (espeak-ng keeps its state in globals),
// with the system's libespeak-ng taken from a folder whose espeak-ng-data
// beside it holds the fault.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <espeak-ng/speak_lib.h>

namespace
{

// The files espeak-ng reads for the board's voice.
const QStringList DataFiles = {"phontab",  "phonindex", "phondata", "intonations",
                               "cmn_dict", "en_dict",   "lang"};

// The voice starts its engine 0.2 s after the board's first call; on a
// loaded machine it may take much longer.
constexpr int ShownWithinMs = 30000;
// espeak-ng ended the board within moments of its start, without the check.
constexpr int UpForMs = 1500;
constexpr int SampleRate = 22050;

// dladdr turns the address of an exported function into the path of the library that holds it, so
// the search starts at the library the loader picks. The folder beside it goes first, then the
// shared one; a folder counts only if it holds phontab. Empty when neither does or the library
// cannot be loaded.
QString SystemData()
{
    Dl_info where{};
    void* library = dlopen("libespeak-ng.so.1", RTLD_LAZY);
    // The handle is tested first: glibc's RTLD_DEFAULT is a null handle, so dlsym after a failed
    // dlopen would search the whole process instead.
    if (!library || !dladdr(dlsym(library, "espeak_Initialize"), &where))
        return {};
    const QString beside = QFileInfo(QString::fromLocal8Bit(where.dli_fname)).absolutePath() +
                           QStringLiteral("/espeak-ng-data");
    for (const QString& folder : {beside, QStringLiteral("/usr/share/espeak-ng-data")}) {
        if (QFile::exists(folder + QStringLiteral("/phontab")))
            return folder;
    }
    return {};
}

QString SystemLibrary()
{
    Dl_info where{};
    void* library = dlopen("libespeak-ng.so.1", RTLD_LAZY);
    if (!library || !dladdr(dlsym(library, "espeak_Initialize"), &where))
        return {};
    return QFileInfo(QString::fromLocal8Bit(where.dli_fname)).canonicalFilePath();
}

// Calls itself for each entry of a folder and stops at the first failure, leaving what was copied
// so far. QFile::copy does not overwrite, so a target file must not exist yet.
bool CopyTree(const QString& from, const QString& to)
{
    if (QFileInfo(from).isFile())
        return QFile::copy(from, to);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry :
         QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!CopyTree(entry.filePath(), to + '/' + entry.fileName()))
            return false;
    }
    return true;
}

// ByteFlipped keeps the file's size, so a check of lengths alone cannot see it.
enum class Fault { None, Missing, Emptied, Scrambled, CutInHalf, ByteFlipped };

// Works on the file in place, so it is meant for the copy in a row's own folder. False means the
// fault was not applied, and the row then fails instead of testing whole data.
bool Damage(const QString& file, Fault fault)
{
    QFile f(file);
    switch (fault) {
    case Fault::None:
        return true;
    case Fault::Missing:
        return f.remove();
    case Fault::Emptied:
        return f.resize(0);
    case Fault::CutInHalf:
        return f.resize(f.size() / 2);
    case Fault::Scrambled:
    case Fault::ByteFlipped: {
        if (!f.open(QIODevice::ReadWrite))
            return false;
        QByteArray bytes = f.readAll();
        if (fault == Fault::ByteFlipped) {
            // The middle byte, index 5 of 10. XOR with a value other than zero changes it whatever
            // it was; the file must hold at least one byte.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
        } else {
            // A fixed seed gives the same garbage on every run. The quint32 product wraps modulo
            // 2^32, and the top byte is taken because the low bits of such a generator repeat
            // quickly. The first step gives 87628868, whose top byte is 5.
            quint32 seed = 12345;
            for (char& b : bytes) {
                seed = seed * 1664525u + 1013904223u;
                b = char(seed >> 24);
            }
        }
        // readAll left the position at the end; without the seek the new bytes would be appended
        // and the old ones stay in front.
        f.seek(0);
        return f.write(bytes) == bytes.size();
    }
    }
    return false;
}

} // namespace

// Registers Fault with Qt's type system, which addColumn and QFETCH need; the macro specializes a
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

class VoiceDataFaultsTest : public QObject
{
    Q_OBJECT

    QString systemData;
    QString systemLibrary;

private slots:
    void initTestCase()
    {
        systemData = SystemData();
        systemLibrary = SystemLibrary();
        QVERIFY2(!systemData.isEmpty() && !systemLibrary.isEmpty(), "no system espeak-ng");
        if (QFile::exists(QStringLiteral("/opt/going32/govcapi.so")))
            QSKIP("a voice in /opt/going32 would be the board's, not ours");
    }

    // An empty file name means no damage, and an empty logged text means the welcome must be
    // heard; the other rows expect silence and a log line containing that text. With ours set, a
    // manifest is written while the data is still whole.
    void boardStaysUpSilent_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("ours");
        QTest::addColumn<QString>("logged");
        QTest::newRow("whole data") << "" << Fault::None << false << "";
        QTest::newRow("whole data, ours") << "" << Fault::None << true << "";
        QTest::newRow("phondata missing")
            << "phondata" << Fault::Missing << false << "phondata is missing";
        QTest::newRow("phonindex missing")
            << "phonindex" << Fault::Missing << false << "phonindex is missing";
        QTest::newRow("intonations missing")
            << "intonations" << Fault::Missing << false << "intonations is missing";
        QTest::newRow("phontab emptied")
            << "phontab" << Fault::Emptied << false << "phontab is empty";
        QTest::newRow("phontab scrambled")
            << "phontab" << Fault::Scrambled << false << "phontab is damaged";
        QTest::newRow("cmn_dict cut in half")
            << "cmn_dict" << Fault::CutInHalf << false << "cmn_dict is damaged";
        QTest::newRow("phondata scrambled")
            << "phondata" << Fault::Scrambled << false << "phondata is of another";
        // Only a manifest tells a byte changed inside a table.
        QTest::newRow("ours, phonindex changed")
            << "phonindex" << Fault::ByteFlipped << true << "phonindex is damaged";
        // The same cut as in the row without a manifest, but another message is expected, so the
        // row tells the two checks apart.
        QTest::newRow("ours, cmn_dict cut in half")
            << "cmn_dict" << Fault::CutInHalf << true << "cmn_dict has";
        QTest::newRow("ours, phondata missing")
            << "phondata" << Fault::Missing << true << "phondata is missing";
    }

    void boardStaysUpSilent()
    {
        QFETCH(QString, file);
        QFETCH(Fault, fault);
        QFETCH(bool, ours);
        QFETCH(QString, logged);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString lib = dir.filePath(QStringLiteral("lib"));
        const QString data = lib + QStringLiteral("/espeak-ng-data");
        QVERIFY(QDir().mkpath(data));
        for (const QString& name : DataFiles)
            QVERIFY2(CopyTree(systemData + '/' + name, data + '/' + name), qPrintable(name));
        QVERIFY(QFile::link(systemLibrary, lib + QStringLiteral("/libespeak-ng.so.1")));
        // The manifest has to come before the damage: written after it, it would describe the
        // damaged file.
        if (ours)
            QCOMPARE(QProcess::execute(QStringLiteral(PINDORO_MANIFEST_WRITER), {data}), 0);
        if (!file.isEmpty())
            QVERIFY(Damage(data + '/' + file, fault));

        // The board and its voice in a folder of their own, as installed.
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        for (const char* part : {PINDORO_BOARD, PINDORO_GOVCAPI})
            QVERIFY(QFile::copy(part, bin + '/' + QFileInfo(part).fileName()));
        const QString audio = dir.filePath(QStringLiteral("audio.raw"));
        QFile config(dir.filePath(QStringLiteral("asound.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // The default device appends its raw samples to the audio file through cat and passes them
        // on to a null sink, so no sound card is needed, and reopening the device adds to the file
        // instead of starting it over.
        config.write(QStringLiteral("pcm.!default { type file slave.pcm \"sink\" file \"|cat >> "
                                    "'%1'\" format \"raw\" }\npcm.sink { type null }\n")
                         .arg(audio)
                         .toUtf8());
        // Closing flushes the text to disk; the board could otherwise read an empty file.
        config.close();
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcess board;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), lib);
        environment.insert(QStringLiteral("ALSA_CONFIG_PATH"), config.fileName());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("TMPDIR"), runtime);
        environment.insert(QStringLiteral("HOME"), dir.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        board.setProcessEnvironment(environment);
        board.start(bin + QStringLiteral("/pindoro"), {});
        QVERIFY(board.waitForStarted());
        // Until the voice has shown its data was read (a line logged, or the
        // welcome heard), then a while longer: the board must be up all along.
        QString log;
        const auto heardSoFar = [&] {
            QFile f(audio);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QElapsedTimer waited;
        waited.start();
        // The sound mark is 4 * 22050 = 88200 bytes, that is 44100 samples of 16 bits, or two
        // seconds of one channel.
        while (board.state() == QProcess::Running && waited.elapsed() < ShownWithinMs &&
               !log.contains(QStringLiteral("govcapi:")) && heardSoFar().size() < 4 * SampleRate) {
            // No event loop runs here, so this wait is what lets QProcess take in the child's
            // output and notice its end; it also paces the loop at no more than about 100 ms a
            // turn.
            board.waitForReadyRead(100);
            log += QString::fromLocal8Bit(board.readAllStandardError());
        }
        const bool ended = board.waitForFinished(UpForMs);
        log += QString::fromLocal8Bit(board.readAllStandardError());
        QVERIFY2(
            !ended,
            qPrintable(
                QStringLiteral("the board ended: exit %1, %2").arg(board.exitCode()).arg(log)));
        board.terminate();
        QVERIFY(board.waitForFinished(10000));
        log += QString::fromLocal8Bit(board.readAllStandardError());

        const QStringList lines =
            log.split('\n', Qt::SkipEmptyParts).filter(QStringLiteral("govcapi:"));
        const QByteArray samples = heardSoFar();
        // Counts 16-bit samples above about one percent of full scale (300 of 32768); halving the
        // size drops an odd last byte.
        const int loud = int(
            std::count_if(reinterpret_cast<const qint16*>(samples.constData()),
                          reinterpret_cast<const qint16*>(samples.constData()) + samples.size() / 2,
                          [](qint16 s) { return std::abs(int(s)) > 300; }));
        qInfo("log: %s; %d loud samples", qPrintable(lines.join(" | ")), loud);
        if (logged.isEmpty()) {
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
            // The welcome was heard: the board's voice reads this very data.
            QVERIFY2(loud > 5000, qPrintable(QString::number(loud)));
            return;
        }
        // One line exactly: a fault reported twice fails as much as one not reported.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(logged), qPrintable(lines[0]));
        QCOMPARE(loud, 0);
    }
};

QTEST_GUILESS_MAIN(VoiceDataFaultsTest)
#include "test_voice_data_faults.moc"
