// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/trusted_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Lays out small folder trees with chosen modes, links and owners, and checks what
// OnlyOwnerCanChange answers for a path through each. A row of tree_data describes its tree in the
// short lines Build reads; tree() builds it below a fresh base folder and compares the answer with
// the expected one. The base must itself pass the check first, or the rows that expect true would
// fail for a reason outside their tree. The remaining tests ask about fixed system paths and need
// no tree.
constexpr uid_t Nobody = 65534;

// Builds a small tree under `base` from lines "d MODE path", "f MODE path" and
// "l target path"; "n path" gives a file or folder to nobody.
bool Build(const QString& base, const QStringList& lines)
{
    for (const QString& line : lines) {
        // The path is the last word and the mode or link target the second, so neither may contain
        // a space.
        const QStringList words = line.split(QLatin1Char(' '));
        const QByteArray path = QFile::encodeName(base + QLatin1Char('/') + words.last());
        // Modes are octal: "755" becomes 0755. For "l" and "n" lines the second word is no number,
        // which gives 0 and is not used.
        const mode_t mode = mode_t(words.value(1).toUInt(nullptr, 8));
        bool done = false;
        // The mode is set by a separate chmod because mkdir and open are subject to the umask:
        // under 022 a folder asked for as 777 would come out as 755, and the row would no longer
        // test an open folder.
        if (words[0] == QLatin1String("d"))
            done = ::mkdir(path.constData(), 0700) == 0 && ::chmod(path.constData(), mode) == 0;
        else if (words[0] == QLatin1String("f"))
            done = QFile(QString::fromLocal8Bit(path)).open(QIODevice::WriteOnly) &&
                   ::chmod(path.constData(), mode) == 0;
        else if (words[0] == QLatin1String("l"))
            done = ::symlink(words[1].toLocal8Bit().constData(), path.constData()) == 0;
        else if (words[0] == QLatin1String("n"))
            done = ::lchown(path.constData(), Nobody, Nobody) == 0;
        // An unknown letter also ends here, as done is still false. Lines run in order, so a
        // folder must come before what it holds.
        if (!done)
            return false;
    }
    return true;
}

} // namespace

class TrustedFileTest : public QObject
{
    Q_OBJECT
private slots:
    void tree_data();
    void tree();
    void systemFilesAreTrusted();
    void pathsThatLeadNowhere_data();
    void pathsThatLeadNowhere();
};

void TrustedFileTest::tree_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("asRoot");

    const auto row = [](const char* name, QStringList tree, const char* path, bool trusted,
                        bool asRoot = false) {
        QTest::newRow(name) << tree << QString::fromLatin1(path) << trusted << asRoot;
    };
    row("own folder, own file", {"d 755 p", "f 644 p/lib.so"}, "p/lib.so", true);
    row("read-only file", {"d 755 p", "f 444 p/lib.so"}, "p/lib.so", true);
    row("file its group may write", {"d 755 p", "f 664 p/lib.so"}, "p/lib.so", false);
    row("file anyone may write", {"d 755 p", "f 646 p/lib.so"}, "p/lib.so", false);
    row("folder its group may write", {"d 775 p", "f 644 p/lib.so"}, "p/lib.so", false);
    row("folder anyone may write", {"d 757 p", "f 644 p/lib.so"}, "p/lib.so", false);
    // The sticky bit keeps others from removing the file, but they can still add files of their
    // own, so the folder counts as open.
    row("sticky folder anyone may write", {"d 1777 p", "f 644 p/lib.so"}, "p/lib.so", false);
    // The file and its folder are closed, but whoever may write "a" can rename "p" and put another
    // folder in its place.
    row("folder two up anyone may write", {"d 777 a", "d 755 a/p", "f 644 a/p/lib.so"},
        "a/p/lib.so", false);
    row("link to an own folder", {"d 755 real", "f 644 real/lib.so", "l real p"}, "p/lib.so", true);
    row("link to a folder anyone may write", {"d 1777 open", "f 644 open/lib.so", "l open p"},
        "p/lib.so", false);
    row("link out of a folder anyone may write",
        {"d 755 real", "f 644 real/lib.so", "d 777 open", "l ../real open/p"}, "open/p/lib.so",
        false);
    row("link to a file in a folder anyone may write",
        {"d 777 open", "f 644 open/lib.so", "d 755 p", "l ../open/lib.so p/lib.so"}, "p/lib.so",
        false);
    // Two links are followed: p gives mid/lib.so, and mid gives real, which ends at real/lib.so.
    row("link through a link to an own file",
        {"d 755 real", "f 644 real/lib.so", "l real mid", "l mid/lib.so p"}, "p", true);
    row("dot and dot-dot", {"d 755 p", "d 755 p/q", "f 644 p/lib.so"}, "p/./q/../lib.so", true);
    // Names the same file as p/lib.so. Shortening the path as text would drop "open" and wrongly
    // give true.
    row("dot-dot out of a folder anyone may write", {"d 777 open", "d 755 p", "f 644 p/lib.so"},
        "open/../p/lib.so", false);
    // Each link is made before or without a real target, which symlink allows. The check has to
    // end and answer false.
    row("link loop", {"l b a", "l a b"}, "a", false);
    row("file owned by nobody", {"d 755 p", "f 644 p/lib.so", "n p/lib.so"}, "p/lib.so", false,
        true);
    row("folder owned by nobody", {"d 755 p", "f 644 p/lib.so", "n p"}, "p/lib.so", false, true);
    row("link owned by nobody", {"d 755 real", "f 644 real/lib.so", "l real p", "n p"}, "p/lib.so",
        false, true);
}

void TrustedFileTest::tree()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, path);
    QFETCH(bool, trusted);
    QFETCH(bool, asRoot);
    if (asRoot && geteuid() != 0)
        QSKIP("giving a file to another user takes root");

    // Under the build folder: a temporary folder in /tmp would never be trusted.
    QTemporaryDir base(QStringLiteral(PINDORO_TEST_TREES "/trusted-XXXXXX"));
    QVERIFY(base.isValid());
    QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
    if (!OnlyOwnerCanChange(QFile::encodeName(base.path()).toStdString()))
        QSKIP("the build folder itself is open to others");
    QVERIFY(Build(base.path(), tree));
    QCOMPARE(
        OnlyOwnerCanChange(QFile::encodeName(base.path() + QLatin1Char('/') + path).toStdString()),
        trusted);
}

void TrustedFileTest::systemFilesAreTrusted()
{
    // Root's own, through the /bin link of a merged /usr where there is one.
    QVERIFY(OnlyOwnerCanChange("/bin/sh"));
    // The path asked about is itself a folder that anyone may write, so its own mode decides.
    QVERIFY(!OnlyOwnerCanChange("/tmp"));
}

void TrustedFileTest::pathsThatLeadNowhere_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << QString();
    QTest::newRow("relative") << QStringLiteral("bin/sh");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/govcapi.so");
    QTest::newRow("in /tmp") << QStringLiteral("/tmp/govcapi.so");
}

void TrustedFileTest::pathsThatLeadNowhere()
{
    QFETCH(QString, path);
    QVERIFY(!OnlyOwnerCanChange(path.toStdString()));
}

QTEST_GUILESS_MAIN(TrustedFileTest)
#include "test_trusted_file.moc"
