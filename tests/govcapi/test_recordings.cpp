// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a family's recordings: the WAV files and the index a person may
// have written by hand, and every file the library must refuse, each with
// one line in the log and the rest of the folder still used.

#include "govcapi/recording_format.h"
#include "govcapi/recording_index.h"
#include "govcapi/recordings.h"
#include "govcapi/wav_file.h"
#include "wav_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Samples = std::vector<std::int16_t>;
Q_DECLARE_METATYPE(std::string)

namespace
{

const Samples Short = testing::Signature(7, 0.2);

std::string Valid()
{
    return testing::WavBytes(Short);
}

// What is written to standard error while alive.
class CapturedLog
{
public:
    CapturedLog() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~CapturedLog()
    {
        Restore();
        std::fclose(file_);
    }
    QStringList Lines()
    {
        Restore();
        std::rewind(file_);
        QByteArray text;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file_))
            text.append(buffer, qsizetype(n));
        return QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    FILE* file_;
    int saved_;
};

void Write(const QString& path, const std::string& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

} // namespace

class RecordingsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    int made = 0;

    QString NewFolder()
    {
        const QString folder = dir.filePath(QString::number(++made));
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    void wellMadeFilesAreRead_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::newRow("plain") << Valid();
        // A sound editor's LIST chunk of odd length, padded, before the samples.
        std::string list = "LIST";
        testing::PutLe(list, 3, 4);
        list += std::string("abc") + '\0';
        QTest::newRow("extra chunk") << testing::WavBytes(Short, {}, list);
        QTest::newRow("trailing bytes") << Valid() + "junk";
    }
    void wellMadeFilesAreRead()
    {
        QFETCH(std::string, bytes);
        const govcapi::WavSamples wav = govcapi::ParseWav(bytes);
        QVERIFY2(wav.problem.empty(), wav.problem.c_str());
        QCOMPARE(wav.samples, Short);
    }

    void badFilesAreRefused_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<QString>("problem");
        const std::string valid = Valid();
        QTest::newRow("empty") << std::string() << "empty";
        QTest::newRow("text") << std::string("hello, this is no sound at all") << "no WAV";
        QTest::newRow("truncated") << valid.substr(0, valid.size() - 100) << "cut short";
        QTest::newRow("header only") << valid.substr(0, 30) << "cut short";
        QTest::newRow("no samples") << testing::WavBytes({}) << "no sound";
        QTest::newRow("44100 Hz") << testing::WavBytes(Short, {44100}) << "44100 Hz";
        QTest::newRow("stereo") << testing::WavBytes(Short, {22050, 2}) << "mono";
        QTest::newRow("8-bit") << testing::WavBytes(Short, {22050, 1, 8}) << "16-bit";
        QTest::newRow("float") << testing::WavBytes(Short, {22050, 1, 16, 3}) << "PCM";
        std::string lying = valid;
        lying[40] = lying[41] = lying[42] = '\xFF';
        QTest::newRow("data length past the end") << lying << "cut short";
        const Samples minute(std::size_t(govcapi::MaxRecordingSeconds + 1) * 22050, 100);
        QTest::newRow("too long") << testing::WavBytes(minute) << "too long";
        std::string noFmt = valid.substr(0, 12) + valid.substr(36);
        QTest::newRow("no format") << noFmt << "before their format";
    }
    void badFilesAreRefused()
    {
        QFETCH(std::string, bytes);
        QFETCH(QString, problem);
        const govcapi::WavSamples wav = govcapi::ParseWav(bytes);
        QVERIFY(wav.samples.empty());
        QVERIFY2(QString::fromStdString(wav.problem).contains(problem), wav.problem.c_str());
    }

    void indexIsReadAsAPersonWritesIt()
    {
        const govcapi::RecordingIndex index = govcapi::ParseIndex("\xEF\xBB\xBF# our voice\r\n"
                                                                  "紅色 = hong2-se4.wav\r\n"
                                                                  "\n"
                                                                  "  十\t=\tshi2.WAV  \n"
                                                                  "綠色 = ../elsewhere.wav\n"
                                                                  "藍色 = sub/lan2.wav\n"
                                                                  "黃色 = huang2.mp3\n"
                                                                  "no equals sign\n"
                                                                  "紅色 = hong2-se4-again.wav");
        QCOMPARE(index.entries.size(), std::size_t(2));
        QCOMPARE(index.entries[0].text, std::string("十"));
        QCOMPARE(index.entries[0].file, std::string("shi2.WAV"));
        QCOMPARE(index.entries[1].text, std::string("紅色"));
        QCOMPARE(index.entries[1].file, std::string("hong2-se4-again.wav"));
        QCOMPARE(index.problems.size(), std::size_t(4));
        QVERIFY(QString::fromStdString(index.problems[0]).startsWith("line 5 "));
    }

    // Each bad file costs its own text only, with one line in the log naming
    // the file; the good ones beside it are played.
    void badFilesInAFolderAreSkippedWithOneLineEach()
    {
        const QString folder = NewFolder();
        Write(folder + "/good.wav", Valid());
        Write(folder + "/empty.wav", "");
        Write(folder + "/cut.wav", Valid().substr(0, 200));
        Write(folder + "/fast.wav", testing::WavBytes(Short, {48000}));
        QFile::resize(folder + "/huge.wav", qint64(2) << 30); // sparse: nothing read
        QVERIFY(mkfifo(qPrintable(folder + "/pipe.wav"), 0600) == 0);
        Write(folder + "/index.txt", "紅色 = good.wav\n"
                                     "綠色 = empty.wav\n"
                                     "藍色 = cut.wav\n"
                                     "黃色 = fast.wav\n"
                                     "白色 = huge.wav\n"
                                     "黑色 = pipe.wav\n"
                                     "灰色 = missing.wav\n");
        govcapi::Recordings recordings;
        CapturedLog log;
        recordings.Load({{folder.toStdString(), false}});
        const QStringList lines = log.Lines();
        QCOMPARE(recordings.size(), std::size_t(1));
        QVERIFY(recordings.Find("紅色"));
        QCOMPARE(*recordings.Find("紅色"), Short);
        QCOMPARE(lines.size(), 6);
        for (const char* name : {"empty", "cut", "fast", "huge", "pipe", "missing"})
            QCOMPARE(lines.filter(QString(name) + ".wav skipped").size(), 1);
    }

    void unreadableFoldersAreSkippedWithOneLine_data()
    {
        QTest::addColumn<QString>("make");
        QTest::newRow("folder is a file") << "file";
        QTest::newRow("index is a folder") << "index folder";
        QTest::newRow("no permission") << "mode 000";
    }
    void unreadableFoldersAreSkippedWithOneLine()
    {
        QFETCH(QString, make);
        QString folder = NewFolder();
        if (make == "file") {
            folder += "/voice";
            Write(folder, "not a folder");
        } else if (make == "index folder") {
            QDir().mkpath(folder + "/index.txt");
        } else {
            if (geteuid() == 0)
                QSKIP("root reads any folder");
            Write(folder + "/index.txt", "紅色 = good.wav\n");
            QVERIFY(chmod(qPrintable(folder), 0) == 0);
        }
        govcapi::Recordings recordings;
        CapturedLog log;
        recordings.Load({{folder.toStdString(), false}});
        const QStringList lines = log.Lines();
        chmod(qPrintable(folder), 0700);
        QCOMPARE(recordings.size(), std::size_t(0));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(folder), qPrintable(lines[0]));
    }

    void missingFolderIsQuiet()
    {
        govcapi::Recordings recordings;
        CapturedLog log;
        recordings.Load({{dir.filePath("nothing here").toStdString(), false},
                         {dir.filePath("nor here").toStdString(), true}});
        QCOMPARE(log.Lines(), QStringList());
        QCOMPARE(recordings.size(), std::size_t(0));
    }

    // The user's own folder comes first; the one every account reads counts
    // only where nobody but root and the reader could change its files.
    void sharedFolderKeepsTheOwnershipRule()
    {
        // Under the build tree, which the test's own user or root owns
        // (a temporary folder lies under the world-writable /tmp).
        const QString shared = QStringLiteral(PINDORO_TEST_BIN_DIR "/shared-recordings");
        QDir(shared).removeRecursively();
        QVERIFY(QDir().mkpath(shared));
        QVERIFY(chmod(qPrintable(shared), 0755) == 0);
        const Samples other = testing::Signature(8, 0.2);
        Write(shared + "/red.wav", testing::WavBytes(other));
        Write(shared + "/green.wav", Valid());
        Write(shared + "/blue.wav", Valid());
        Write(shared + "/index.txt", "紅色 = red.wav\n綠色 = green.wav\n藍色 = blue.wav\n");
        for (const char* name : {"index.txt", "red.wav", "green.wav"})
            QVERIFY(chmod(qPrintable(shared + "/" + name), 0644) == 0);
        QVERIFY(chmod(qPrintable(shared + "/blue.wav"), 0666) == 0);
        const QString own = NewFolder();
        Write(own + "/red.wav", Valid());
        Write(own + "/index.txt", "紅色 = red.wav\n");

        govcapi::Recordings recordings;
        CapturedLog log;
        recordings.Load({{own.toStdString(), false}, {shared.toStdString(), true}});
        const QStringList lines = log.Lines();
        QCOMPARE(recordings.size(), std::size_t(2));
        QCOMPARE(*recordings.Find("紅色"), Short);
        QVERIFY(recordings.Find("綠色"));
        QVERIFY(!recordings.Find("藍色"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains("blue.wav skipped"), qPrintable(lines[0]));

        // Owned by another user: only root can make such a file.
        if (geteuid() == 0) {
            QVERIFY(chmod(qPrintable(shared + "/blue.wav"), 0644) == 0);
            QVERIFY(chown(qPrintable(shared + "/green.wav"), 65534, 65534) == 0);
            govcapi::Recordings again;
            CapturedLog log2;
            again.Load({{shared.toStdString(), true}});
            QVERIFY(again.Find("藍色"));
            QVERIFY(!again.Find("綠色"));
            QCOMPARE(log2.Lines().filter("green.wav skipped").size(), 1);
        }
        // A folder under /tmp, which anyone may add to, is not used at all.
        govcapi::Recordings fromTmp;
        CapturedLog log3;
        fromTmp.Load({{own.toStdString(), true}});
        QCOMPARE(fromTmp.size(), std::size_t(0));
        QCOMPARE(log3.Lines().size(), 1);
        QDir(shared).removeRecursively();
    }
};

QTEST_GUILESS_MAIN(RecordingsTest)
#include "test_recordings.moc"
