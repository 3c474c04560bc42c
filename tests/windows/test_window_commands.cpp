// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The board's window on Windows, with the windows platform plug-in on an X
// server under Wine: no system menu, topmost, the system's window commands
// ignored but close and restore, and a minimise by another program undone.

#include "board/board_form.h"
#include "platform/input_method.h"

#include <QTest>
#include <windows.h>

namespace
{

constexpr int WineWait = 20000; // milliseconds; Wine on a busy machine is slow

HWND Handle(QWidget& window)
{
    return reinterpret_cast<HWND>(window.winId());
}

struct ShownBoard {
    explicit ShownBoard(bool minimised = false)
        : board(BoardEnvironment{{}, PlatformInputMethods()})
    {
        if (minimised)
            board.showMinimized();
        else
            board.show();
    }
    TForm1 board;
};

QRect WindowRect(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QRect ScreenRect()
{
    return QRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

} // namespace

class WindowCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void noSystemMenuAndTopmost();
    void commandsIgnored_data();
    void commandsIgnored();
    void restoreCommandRestores();
    void minimiseUndone_data();
    void minimiseUndone();
    void closeCommandCloses();
};

void WindowCommandsTest::noSystemMenuAndTopmost()
{
    ShownBoard shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.board, WineWait));
    const HWND hwnd = Handle(shown.board);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    QVERIFY2(!(style & WS_SYSMENU), "the window has a system menu");
    QVERIFY(!(style & WS_CAPTION));
    QVERIFY(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    QVERIFY(!GetSystemMenu(hwnd, FALSE));
}

void WindowCommandsTest::commandsIgnored_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("minimise") << int(SC_MINIMIZE);
    QTest::newRow("maximise") << int(SC_MAXIMIZE);
    QTest::newRow("minimise, with the system's low bits") << int(SC_MINIMIZE | 0x2);
}

void WindowCommandsTest::commandsIgnored()
{
    QFETCH(int, command);
    ShownBoard shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.board, WineWait));
    const HWND hwnd = Handle(shown.board);
    RECT before{};
    GetWindowRect(hwnd, &before);

    SendMessageW(hwnd, WM_SYSCOMMAND, WPARAM(command), 0);
    QTest::qWait(200); // what the system would do has been done

    RECT after{};
    GetWindowRect(hwnd, &after);
    QVERIFY(!IsIconic(hwnd));
    QVERIFY(!IsZoomed(hwnd));
    QCOMPARE(
        QRect(after.left, after.top, after.right - after.left, after.bottom - after.top),
        QRect(before.left, before.top, before.right - before.left, before.bottom - before.top));
    QVERIFY(shown.board.isVisible());
    QVERIFY(shown.board.windowState() & Qt::WindowFullScreen);
}

void WindowCommandsTest::restoreCommandRestores()
{
    // A board started minimised stays so, and comes back as from its
    // taskbar button.
    ShownBoard shown(true);
    const HWND hwnd = Handle(shown.board);
    QTRY_VERIFY_WITH_TIMEOUT(IsWindowVisible(hwnd) && IsIconic(hwnd), WineWait);
    QTest::qWait(500); // time for an undo that should not come
    QVERIFY2(IsIconic(hwnd), "a board started minimised came back by itself");
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!IsIconic(hwnd), WineWait);
    QTRY_COMPARE_WITH_TIMEOUT(WindowRect(hwnd), ScreenRect(), WineWait);
}

void WindowCommandsTest::minimiseUndone_data()
{
    QTest::addColumn<bool>("startedMinimised");
    QTest::addColumn<int>("show");
    QTest::newRow("minimised without activation") << false << int(SW_SHOWMINNOACTIVE);
    QTest::newRow("minimised") << false << int(SW_MINIMIZE);
    QTest::newRow("minimised and activated") << false << int(SW_SHOWMINIMIZED);
    QTest::newRow("forced minimised") << false << int(SW_FORCEMINIMIZE);
    QTest::newRow("started minimised, restored, minimised again")
        << true << int(SW_SHOWMINNOACTIVE);
}

void WindowCommandsTest::minimiseUndone()
{
    // What another program's ShowWindow does, which no window command
    // announces: the board comes back over its screen.
    QFETCH(bool, startedMinimised);
    QFETCH(int, show);
    ShownBoard shown(startedMinimised);
    const HWND hwnd = Handle(shown.board);
    if (startedMinimised) {
        QTRY_VERIFY_WITH_TIMEOUT(IsWindowVisible(hwnd) && IsIconic(hwnd), WineWait);
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&shown.board, WineWait));
    QTRY_COMPARE_WITH_TIMEOUT(WindowRect(hwnd), ScreenRect(), WineWait);

    ShowWindow(hwnd, show);
    QVERIFY(IsIconic(hwnd));
    QTRY_VERIFY_WITH_TIMEOUT(!IsIconic(hwnd), WineWait);
    QTRY_COMPARE_WITH_TIMEOUT(WindowRect(hwnd), ScreenRect(), WineWait);
    QTRY_VERIFY_WITH_TIMEOUT(shown.board.windowState() & Qt::WindowFullScreen, WineWait);
    QVERIFY(shown.board.isVisible());
}

void WindowCommandsTest::closeCommandCloses()
{
    // Alt+F4 reaches the board as this command.
    ShownBoard shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.board, WineWait));
    SendMessageW(Handle(shown.board), WM_SYSCOMMAND, SC_CLOSE, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!shown.board.isVisible(), WineWait);
}

QTEST_MAIN(WindowCommandsTest)
#include "test_window_commands.moc"
