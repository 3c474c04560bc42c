// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// pindoro-shortcuts.exe as the board starts it, watching a process that
// stands in for the board: it waits while the process runs, acts when the
// process is ended from outside (as a crash or Task Manager ends it), and
// does nothing once dismissed. Wine 8 reads the accessibility features as
// all off and sets none of them; the restorer's exit code tells whether it
// tried to give the shortcuts back.

#include "platform/shortcut_keys_system_win.h"
#include "platform/shortcut_restorer_win.h"

#include <QString>
#include <QTest>

namespace
{

constexpr DWORD WineWait = 20000; // milliseconds; Wine on a busy machine is slow
constexpr ShortcutKeys::Flags Shipped{0x1FA, 0x7E, 0x3E}; // Windows' own settings

std::wstring Restorer()
{
    return (QStringLiteral("Z:") + QStringLiteral(PINDORO_SHORTCUTS_PROGRAM).replace('/', '\\'))
        .toStdWString();
}

// A process that lives until it is ended: cmd.exe, started suspended.
struct Watched {
    Watched()
    {
        wchar_t line[] = L"cmd.exe /c exit";
        STARTUPINFOW start{};
        start.cb = sizeof start;
        CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW,
                       nullptr, nullptr, &start, &info);
    }
    ~Watched()
    {
        if (!info.hProcess)
            return;
        TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    PROCESS_INFORMATION info{};
};

// Whether this system takes a program's Sticky Keys setting (Wine 8: no).
bool SetsShortcuts()
{
    STICKYKEYS sticky{};
    sticky.cbSize = sizeof sticky;
    return SystemParametersInfoW(SPI_GETSTICKYKEYS, sizeof sticky, &sticky, 0) &&
           SystemParametersInfoW(SPI_SETSTICKYKEYS, sizeof sticky, &sticky, 0);
}

DWORD ExitCode(HANDLE process)
{
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return code;
}

} // namespace

class ShortcutRestoreTest : public QObject
{
    Q_OBJECT
private slots:
    void givesBackWhenTheProcessIsEnded();
    void dismissedDoesNothing();
    void missingProgram();
};

void ShortcutRestoreTest::givesBackWhenTheProcessIsEnded()
{
    Watched board;
    QVERIFY(board.info.hProcess);
    ShortcutRestorer restorer(Restorer(), board.info.hProcess, Shipped);
    QVERIFY(restorer.started());
    QCOMPARE(WaitForSingleObject(restorer.process(), 1000), DWORD(WAIT_TIMEOUT));

    TerminateProcess(board.info.hProcess, 3);
    QCOMPARE(WaitForSingleObject(restorer.process(), WineWait), DWORD(WAIT_OBJECT_0));
    // 0: given back; 1: tried, and the system would not take them.
    QCOMPARE(ExitCode(restorer.process()), DWORD(SetsShortcuts() ? 0 : 1));
}

void ShortcutRestoreTest::dismissedDoesNothing()
{
    Watched board;
    ShortcutRestorer restorer(Restorer(), board.info.hProcess, Shipped);
    QVERIFY(restorer.started());
    restorer.Dismiss();
    QCOMPARE(WaitForSingleObject(restorer.process(), WineWait), DWORD(WAIT_OBJECT_0));
    QCOMPARE(ExitCode(restorer.process()), DWORD(0));
    QCOMPARE(WaitForSingleObject(board.info.hProcess, 0), DWORD(WAIT_TIMEOUT));
}

void ShortcutRestoreTest::missingProgram()
{
    // The board then leaves the shortcuts as they are.
    Watched board;
    ShortcutRestorer restorer(L"C:\\nowhere\\pindoro-shortcuts.exe", board.info.hProcess, Shipped);
    QVERIFY(!restorer.started());
}

QTEST_GUILESS_MAIN(ShortcutRestoreTest)
#include "test_shortcut_restore.moc"
