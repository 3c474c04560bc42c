// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/board_form.h"
#include "keep_in/monitor_covers.h"
#include "platform/input_method.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>

namespace
{

// Four monitors of Qt's offscreen platform: the board's, one to its right
// and one below it, each of a size of its own, and a mirror of the first.
constexpr const char* Monitors = R"({"screens": [
    {"name": "main", "x": 0, "y": 0, "width": 800, "height": 600},
    {"name": "right", "x": 800, "y": 0, "width": 1024, "height": 768},
    {"name": "below", "x": 0, "y": 600, "width": 640, "height": 480},
    {"name": "mirror", "x": 0, "y": 0, "width": 800, "height": 600}]})";

// Looks through the application's top-level widgets, since MonitorCovers is not asked for its
// covers. Hidden ones are left out, so a count here is of covers on show; coversGoWithTheBoard
// looks for hidden ones itself.
QList<MonitorCover*> Covers()
{
    QList<MonitorCover*> covers;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* cover = qobject_cast<MonitorCover*>(widget); cover && cover->isVisible())
            covers.append(cover);
    }
    return covers;
}

// The names are those in Monitors; an unknown one gives null, which the caller has to check.
QScreen* Screen(const char* name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == QLatin1String(name))
            return screen;
    }
    return nullptr;
}

// The geometries the covers take, left to right, then top to bottom.
QList<QRect> Covered()
{
    QList<QRect> rects;
    for (MonitorCover* cover : Covers())
        rects.append(cover->geometry());
    // topLevelWidgets() promises no order, so the list is sorted to compare with a fixed one. x
    // decides first: (0, 600) comes before (800, 0).
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
    });
    return rects;
}

} // namespace

class MonitorCoversTest : public QObject
{
    Q_OBJECT
private slots:
    void coverRegion_data();
    void coverRegion();
    void coversEveryOtherMonitor_data();
    void coversEveryOtherMonitor();
    void coversArePlainAndKeepNoFocus();
    void coversGoWithTheBoard();
};

void MonitorCoversTest::coverRegion_data()
{
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QRect>("own");
    QTest::addColumn<QRegion>("covered");
    const QRect board(0, 0, 1920, 1080);
    // The region is in the monitor's own coordinates: the corner at (1920, 0) becomes (0, 0).
    QTest::newRow("side by side") << QRect(1920, 0, 1280, 1024) << board
                                  << QRegion(0, 0, 1280, 1024);
    QTest::newRow("mirrored at the same size") << board << board << QRegion();
    QTest::newRow("a smaller mirror at the origin") << QRect(0, 0, 1024, 768) << board << QRegion();
    // The larger monitor keeps an L-shaped rest: what the board's 1024x768 corner leaves of it to
    // the right and below.
    QTest::newRow("the board on the smaller mirror")
        << board << QRect(0, 0, 1024, 768)
        << (QRegion(0, 0, 1920, 1080) - QRegion(0, 0, 1024, 768));
    // The monitor spans x 1900 to 2700 and the board ends at 1920, so the first 20 columns are
    // left out and 800 - 20 = 780 remain. In height, 100 to 700 lies within the board's 1080, so
    // all 600 rows lose them.
    QTest::newRow("overlapping by a column")
        << QRect(1900, 100, 800, 600) << board << QRegion(20, 0, 780, 600);
    // The monitor ends at x = 0, just where the board begins; touching edges take nothing away.
    QTest::newRow("to the left, at negative places")
        << QRect(-1280, -200, 1280, 1024) << board << QRegion(0, 0, 1280, 1024);
}

void MonitorCoversTest::coverRegion()
{
    QFETCH(QRect, monitor);
    QFETCH(QRect, own);
    QFETCH(QRegion, covered);
    QCOMPARE(CoverRegion(monitor, own), covered);
}

void MonitorCoversTest::coversEveryOtherMonitor_data()
{
    QTest::addColumn<QByteArray>("boardOn");
    QTest::addColumn<QList<QRect>>("covered");
    QTest::newRow("board on the main monitor")
        << QByteArray("main") << QList<QRect>{{0, 600, 640, 480}, {800, 0, 1024, 768}};
    QTest::newRow("board on the mirror")
        << QByteArray("mirror") << QList<QRect>{{0, 600, 640, 480}, {800, 0, 1024, 768}};
    // Main and mirror now lie clear of the board, and both get a cover, so the same rectangle is
    // listed twice.
    QTest::newRow("board on the right monitor")
        << QByteArray("right")
        << QList<QRect>{{0, 0, 800, 600}, {0, 0, 800, 600}, {0, 600, 640, 480}};
    QTest::newRow("board on the monitor below")
        << QByteArray("below")
        << QList<QRect>{{0, 0, 800, 600}, {0, 0, 800, 600}, {800, 0, 1024, 768}};
}

void MonitorCoversTest::coversEveryOtherMonitor()
{
    QFETCH(QByteArray, boardOn);
    QFETCH(QList<QRect>, covered);
    QCOMPARE(QGuiApplication::screens().size(), 4);

    TForm1 board(BoardEnvironment{{}, PlatformInputMethods()});
    board.show();
    new MonitorCovers(&board);
    // The board starts on the main monitor; the mirror lies wholly under it and gets no cover.
    QCOMPARE(Covered(), (QList<QRect>{{0, 600, 640, 480}, {800, 0, 1024, 768}}));

    // The board taken onto another monitor: the covers follow.
    QScreen* target = Screen(boardOn.constData());
    QVERIFY(target);
    // Main and mirror have the same geometry, so the rectangle alone could not say which one is
    // meant; the screen is set first. windowHandle() needs the show() above, which creates the
    // native window.
    board.windowHandle()->setScreen(target);
    board.setGeometry(target->geometry());
    // Retries while events run, so the covers need not have moved by the time setGeometry()
    // returns.
    QTRY_COMPARE(Covered(), covered);
}

void MonitorCoversTest::coversArePlainAndKeepNoFocus()
{
    TForm1 board(BoardEnvironment{{}, PlatformInputMethods()});
    board.show();
    new MonitorCovers(&board);
    const QList<MonitorCover*> covers = Covers();
    QCOMPARE(covers.size(), 2);
    for (MonitorCover* cover : covers) {
        QCOMPARE(cover->palette().color(QPalette::Window), board.palette().color(QPalette::Window));
        QVERIFY(cover->autoFillBackground());
        QVERIFY(cover->children().isEmpty()); // nothing on it to click
        const Qt::WindowFlags flags = cover->windowFlags();
        QVERIFY(flags & Qt::FramelessWindowHint);
        QVERIFY(flags & Qt::WindowStaysOnTopHint);
        QVERIFY(flags & Qt::WindowDoesNotAcceptFocus);
        QCOMPARE(cover->focusPolicy(), Qt::NoFocus);
        QVERIFY(cover->testAttribute(Qt::WA_ShowWithoutActivating));
        // The board's window alone ends the program when closed.
        QVERIFY(!cover->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(!cover->windowTitle().startsWith(board.windowTitle()));
    }
}

void MonitorCoversTest::coversGoWithTheBoard()
{
    // Held by pointer so that the board can be destroyed partway through the test.
    auto board = std::make_unique<TForm1>(BoardEnvironment{{}, PlatformInputMethods()});
    board->show();
    new MonitorCovers(board.get());
    QCOMPARE(Covers().size(), 2);
    board.reset();
    QVERIFY(Covers().isEmpty());
    // Covers() passes over hidden covers, so one that was only hidden, not destroyed, would show
    // up here.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<MonitorCover*>(widget), "a cover outlived the board");
}

int main(int argc, char** argv)
{
    // Named relative to the current folder: the platform's options are split
    // at colons, which a Windows path has.
    const QString home = QDir::currentPath();
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 2;
    QFile file(QStringLiteral("monitors.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(Monitors) < 0)
        return 2;
    // Closing flushes the text to disk before the platform plugin reads it.
    file.close();
    // Has to be set before QApplication is constructed, which is when the platform is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=monitors.json");
    QApplication app(argc, argv); // reads the file
    QDir::setCurrent(home);       // so that the folder can go
    MonitorCoversTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_monitor_covers.moc"
