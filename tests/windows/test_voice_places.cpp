// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's own places for its voice on Windows, with real files in them:
// c:\going32\govcapi.dll, then govcapi.dll in the program's folder, a folder
// whose name has spaces and Chinese characters. Built once for each ANSI code
// page it runs in. Writes into c:\going32, so it runs only under Wine, in a
// prefix of its own.

#include "board/board_form.h"
#include "loaded_library.h"
#include "recording_voice_client.h"
#include "voice/speech_binding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace
{

QString VoicesFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" PINDORO_VOICES_FROM_PROGRAM);
}

// A variant of the recording voice, or a file that is no library at all.
QString Source(const QString& variant)
{
    return QDir::cleanPath(VoicesFolder() + QLatin1Char('/') + variant +
                           QStringLiteral("/govcapi.dll"));
}

const QString Broken = QStringLiteral("broken");
const QString ProductFolder = QStringLiteral("c:/going32");

bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Puts a voice file into a folder for the time of one row.
class PlacedVoice
{
public:
    PlacedVoice(const QString& folder, const QString& variant)
    {
        if (variant.isEmpty())
            return;
        QDir().mkpath(folder);
        path_ = QDir::toNativeSeparators(folder + QStringLiteral("/govcapi.dll"));
        QFile::remove(path_);
        if (variant == Broken) {
            QFile file(path_);
            placed_ = file.open(QIODevice::WriteOnly) && file.write("MZ but nothing more\n") > 0;
        } else {
            placed_ = QFile::copy(Source(variant), path_);
        }
    }
    ~PlacedVoice()
    {
        if (!path_.isEmpty())
            QFile::remove(path_);
    }
    PlacedVoice(const PlacedVoice&) = delete;
    PlacedVoice& operator=(const PlacedVoice&) = delete;

    bool ok() const { return path_.isEmpty() || placed_; }
    const QString& path() const { return path_; }

private:
    QString path_;
    bool placed_ = false;
};

} // namespace

class VoicePlacesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void places_data();
    void places();
};

void VoicePlacesTest::initTestCase()
{
    if (!UnderWine())
        QSKIP("writes into c:\\going32: run under Wine only");
    QCOMPARE(GetACP(), UINT(PINDORO_ANSI_CODE_PAGE));
    // A folder name no ANSI code page spells as its UTF-8 bytes.
    const QString folder = QCoreApplication::applicationDirPath();
    QVERIFY2(folder.contains(QStringLiteral("遊戲 板")), qPrintable(folder));
    for (const char* variant :
         {"recording_voice", "recording_voice_64bit", "recording_voice_decorated",
          "recording_voice_without_stop", "recording_voice_without_text"})
        QVERIFY2(QFile::exists(Source(QString::fromLatin1(variant))), variant);
}

void VoicePlacesTest::places_data()
{
    QTest::addColumn<QString>("product"); // what c:\going32 holds
    QTest::addColumn<QString>("own");     // what the program's folder holds
    QTest::addColumn<QString>("current"); // what the current folder holds
    QTest::addColumn<QString>("heard");   // "product", "own", or empty for silence
    const QString good = QStringLiteral("recording_voice");
    QTest::newRow("none") << ""
                          << ""
                          << ""
                          << "";
    QTest::newRow("only in the current folder: silent") << ""
                                                        << "" << good << "";
    QTest::newRow("the program's folder") << "" << good << ""
                                          << "own";
    QTest::newRow("c:\\going32 wins over the program's folder") << good << good << ""
                                                                << "product";
    QTest::newRow("c:\\going32 alone") << good << "" << good << "product";
    QTest::newRow("broken file in c:\\going32 falls through") << Broken << good << ""
                                                              << "own";
    QTest::newRow("64-bit library in c:\\going32 falls through")
        << "recording_voice_64bit" << good << ""
        << "own";
    QTest::newRow("missing stop entry in c:\\going32 falls through")
        << "recording_voice_without_stop" << good << ""
        << "own";
    QTest::newRow("missing text entry in c:\\going32 falls through")
        << "recording_voice_without_text" << good << ""
        << "own";
    QTest::newRow("decorated names in c:\\going32 fall through")
        << "recording_voice_decorated" << good << ""
        << "own";
    QTest::newRow("decorated names in c:\\going32 alone: silent") << "recording_voice_decorated"
                                                                  << ""
                                                                  << ""
                                                                  << "";
    QTest::newRow("missing text entry in the program's folder: silent")
        << ""
        << "recording_voice_without_text"
        << ""
        << "";
}

void VoicePlacesTest::places()
{
    QFETCH(QString, product);
    QFETCH(QString, own);
    QFETCH(QString, current);
    QFETCH(QString, heard);
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    std::unique_ptr<TForm1> board;
    {
        const PlacedVoice inProduct(ProductFolder, product);
        const PlacedVoice inOwn(QCoreApplication::applicationDirPath(), own);
        const PlacedVoice inCurrent(elsewhere.path(), current);
        QVERIFY(inProduct.ok() && inOwn.ok() && inCurrent.ok());
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        board = std::make_unique<TForm1>(); // the real places
        QDir::setCurrent(before);

        QCOMPARE(board->Voice().present(), !heard.isEmpty());
        if (heard.isEmpty()) {
            QVERIFY(!GetModuleHandleW(L"govcapi.dll")); // none is held
            board.reset();
            return;
        }
        const QString& chosen = heard == QLatin1String("product") ? inProduct.path() : inOwn.path();
        const QString loaded = QString::fromStdString(board->Voice().place());
        QVERIFY2(SamePlace(loaded, chosen), qPrintable(loaded));
        QVERIFY(IsLoaded(loaded)); // as the platform's own loader sees it
        if (heard == QLatin1String("own") && !product.isEmpty())
            QVERIFY(!IsLoaded(inProduct.path())); // passed over, or released at once
        // The entries are bound by their plain names and called as __stdcall:
        // the start-up look was heard, and a key press is.
        const RecordingVoiceClient voice(chosen);
        QVERIFY(voice.ok());
        QVERIFY(voice.calls().contains(QStringLiteral("stop")));
        voice.clear();
        board->ShowShapes(3);
        QCOMPARE(voice.calls(), (QStringList{QStringLiteral("stop"), QStringLiteral("text 33")}));
        board.reset(); // releases the library before its file goes
    }
}

QTEST_MAIN(VoicePlacesTest)
#include "test_voice_places.moc"
