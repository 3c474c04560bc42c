// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// espeak-ng opens its data through narrow paths: the data folder, under any
// name, is handed over as a path it can open, and it speaks from there.

#include "govcapi/espeak_data_win.h"
#include "govcapi/voice_data_check.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <espeak-ng/speak_lib.h>
#include <windows.h>

namespace
{

bool CopyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + '/' + entry.fileName();
        // Rows may share a folder: a file there already is kept.
        if (entry.isDir() ? !CopyFolder(entry.filePath(), target)
                          : !QFile::exists(target) && !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// The path as the ANSI code page reads it back.
std::wstring FromAnsi(const std::string& narrow)
{
    std::wstring wide(narrow.size() + 1, L'\0');
    const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, narrow.data(),
                                      int(narrow.size()), wide.data(), int(wide.size()));
    wide.resize(n > 0 ? std::size_t(n) : 0);
    return wide;
}

int samplesHeard = 0;

int Count(short*, int count, espeak_EVENT*)
{
    samplesHeard += count;
    return 0;
}

} // namespace

class VoiceDataTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void speaksFromAnyFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("shortNames");
        QTest::addColumn<bool>("copied");
        const QString named = QStringLiteral("遊戲 板/兒童 玩具");
        QTest::newRow("plain letters") << QStringLiteral("voice") << true << false;
        QTest::newRow("spaces and Chinese, short names") << named << true << false;
        // Where a volume keeps no 8.3 names and the code page lacks the
        // characters: a copy in the temporary folder.
        QTest::newRow("spaces and Chinese, no short names") << named << false << (GetACP() != 950);
        QTest::newRow("no data") << QStringLiteral("empty") << true << false;
    }

    // A copy in the temporary folder damaged since it was made (a byte
    // changed, its size the same) is made again, not kept.
    void damagedCopyIsMadeAgain()
    {
        if (GetACP() == 950)
            QSKIP("code page 950 spells the folder: no copy is made");
        const QString data = dir.filePath(QStringLiteral("遊戲 板/兒童 玩具/espeak-ng-data"));
        QVERIFY(CopyFolder(QStringLiteral(PINDORO_ESPEAK_DATA), data));
        const std::wstring wide = QDir::toNativeSeparators(data).toStdWString();
        const std::string first = govcapi::NarrowDataPath(wide, govcapi::ShortNames::Unused);
        QVERIFY(!first.empty());
        QVERIFY(govcapi::VoiceDataProblem(first).empty());
        QFile index(QString::fromStdWString(FromAnsi(first)) + QStringLiteral("\\phonindex"));
        QVERIFY(index.open(QIODevice::ReadWrite));
        index.seek(index.size() / 2);
        char byte = 0;
        QVERIFY(index.getChar(&byte));
        index.seek(index.size() / 2);
        QVERIFY(index.putChar(char(byte ^ 0x5a)));
        index.close();
        QCOMPARE(govcapi::VoiceDataProblem(first), std::string("phonindex is damaged"));
        const std::string again = govcapi::NarrowDataPath(wide, govcapi::ShortNames::Unused);
        QCOMPARE(again, first);
        QVERIFY(govcapi::VoiceDataProblem(again).empty());
    }

    void speaksFromAnyFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, shortNames);
        QFETCH(bool, copied);
        const QString data = dir.filePath(folder + QStringLiteral("/espeak-ng-data"));
        const bool hasData = folder != QLatin1String("empty");
        if (hasData)
            QVERIFY(CopyFolder(QStringLiteral(PINDORO_ESPEAK_DATA), data));
        else
            QVERIFY(QDir().mkpath(data));

        const std::wstring wide = QDir::toNativeSeparators(data).toStdWString();
        const std::string path = govcapi::NarrowDataPath(
            wide, shortNames ? govcapi::ShortNames::Used : govcapi::ShortNames::Unused);
        qInfo("code page %u: %s", GetACP(), path.c_str());
        if (!hasData) {
            QVERIFY(path.empty());
            return;
        }
        QVERIFY(!path.empty());
        const std::wstring back = FromAnsi(path);
        QVERIFY(GetFileAttributesW((back + L"\\phontab").c_str()) != INVALID_FILE_ATTRIBUTES);
        QCOMPARE(back.find(L"govcapi-espeak-ng-data") != std::wstring::npos, copied);

        // espeak-ng keeps its state in globals: each row initializes it anew
        // from its own folder, and it is never terminated here.
        QVERIFY(espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 20, path.c_str(), 0) > 0);
        QCOMPARE(espeak_SetVoiceByName("cmn-latn-pinyin"), EE_OK);
        espeak_SetSynthCallback(Count);
        samplesHeard = 0;
        const char text[] = "十3";
        QCOMPARE(espeak_Synth(text, sizeof text, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                              nullptr),
                 EE_OK);
        QVERIFY2(samplesHeard > 22050 / 4, qPrintable(QString::number(samplesHeard)));
    }
};

QTEST_GUILESS_MAIN(VoiceDataTest)
#include "test_voice_data.moc"
