// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's input methods as the board uses them on Windows, under Wine
// in a code-page-950 locale, where Wine offers one input-method layout. That
// layout is given a name like the speech product's input method in the
// registry, so the test runs only under Wine, in a prefix of its own, with the
// windows platform plug-in on an X server.

#include "big5/big5_qt.h"
#include "board/board_form.h"
#include "board/shape.h"
#include "loaded_library.h"
#include "platform/input_method.h"

#include <QTest>
#include <algorithm>
#include <imm.h>
#include <vector>

namespace
{

const QString ProductName = QStringLiteral("中文 (繁體) - 自然輸入法");
// Milliseconds to wait for a window: Wine on a busy two-core machine is slow.
constexpr int WineWait = 20000;

bool UnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Gives a layout its display name in the registry, as an input method's
// setup program would.
QString LayoutKey(HKL layout)
{
    return QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts\\%1")
        .arg(quint32(reinterpret_cast<quintptr>(layout)), 8, 16, QLatin1Char('0'))
        .toUpper();
}

bool NameLayout(HKL layout, const QString& name)
{
    const QString key = LayoutKey(layout);
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, reinterpret_cast<const wchar_t*>(key.utf16()), 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const auto* text = reinterpret_cast<const BYTE*>(name.utf16());
    const bool named = RegSetValueExW(handle, L"Layout Text", 0, REG_SZ, text,
                                      DWORD((name.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return named;
}

std::vector<HKL> ThreadLayouts()
{
    const int count = GetKeyboardLayoutList(0, nullptr);
    std::vector<HKL> layouts(std::max(count, 0));
    GetKeyboardLayoutList(count, layouts.data());
    return layouts;
}

// Names every input-method layout of the thread; returns how many there are.
int NameInputMethodLayouts(const QString& name)
{
    int named = 0;
    for (HKL layout : ThreadLayouts())
        named += ImmIsIME(layout) && NameLayout(layout, name);
    return named;
}

// Two more input-method layouts of the locale, named in the registry for as
// long as this lives; Wine lists them after its own. Their names differ in
// case first, so that a sort minding case would put "Beta" before "alpha",
// and the list comes in neither order.
const HKL Beta = reinterpret_cast<HKL>(quintptr(0xE0020404));
const HKL Alpha = reinterpret_cast<HKL>(quintptr(0xE0030404));
const QString AlphaName = QStringLiteral("alpha 自然輸入法");
const QString BetaName = QStringLiteral("Beta 自然輸入法");

struct TwoMoreInputMethods {
    TwoMoreInputMethods() { named = NameLayout(Beta, BetaName) && NameLayout(Alpha, AlphaName); }
    ~TwoMoreInputMethods()
    {
        for (HKL layout : {Alpha, Beta})
            RegDeleteKeyW(HKEY_LOCAL_MACHINE,
                          reinterpret_cast<const wchar_t*>(LayoutKey(layout).utf16()));
    }
    bool named = false;
};

// Whether the input method of the window is open, as the platform reports it.
bool InputMethodOpen(QWidget& window)
{
    const HWND hwnd = reinterpret_cast<HWND>(window.winId());
    const HIMC context = ImmGetContext(hwnd);
    if (!context)
        return false;
    const bool open = ImmGetOpenStatus(context);
    ImmReleaseContext(hwnd, context);
    return open;
}

void SetInputMethodOpen(QWidget& window, bool open)
{
    const HWND hwnd = reinterpret_cast<HWND>(window.winId());
    if (const HIMC context = ImmGetContext(hwnd)) {
        ImmSetOpenStatus(context, open);
        ImmReleaseContext(hwnd, context);
    }
}

} // namespace

class InputMethodsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listHoldsTheProductByName();
    void showingTheBoardActivatesIt();
    void theWindowsInputMethodIsOpened();
    void regainingTheFocusOpensItAgain();
    void layoutsAreSortedWithoutRegardToCase();
    void theStartLayoutComesBackWhenTheBoardLosesTheFront();
};

void InputMethodsTest::initTestCase()
{
    if (!UnderWine())
        QSKIP("writes into the registry: run under Wine only");
    QCOMPARE(GetACP(), UINT(950));
    QVERIFY(GetSystemMetrics(SM_DBCSENABLED));
    QVERIFY2(NameInputMethodLayouts(ProductName) > 0, "no input-method layout in this locale");
}

void InputMethodsTest::listHoldsTheProductByName()
{
    const auto methods = PlatformInputMethods();
    QVERIFY(methods->Count() > 0);
    for (int i = 0; i < methods->Count(); ++i)
        QCOMPARE(methods->Name(i), ToBig5(ProductName));
}

void InputMethodsTest::showingTheBoardActivatesIt()
{
    TForm1 board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board, WineWait));
    QCOMPARE(board.ImeName(), ToBig5(ProductName));
    QVERIFY(board.ImeMode() == TImeMode::imOpen);
    // The board goes on working with its input method set.
    QTest::keyClick(&board, Qt::Key_3);
    QVERIFY(board.Controls().Shapes[2]->isVisible());
    QVERIFY(!board.Controls().Shapes[3]->isVisible());
}

void InputMethodsTest::theWindowsInputMethodIsOpened()
{
    TForm1 board;
    board.show();
    board.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&board, WineWait));
    QTRY_VERIFY_WITH_TIMEOUT(InputMethodOpen(board), WineWait);
}

void InputMethodsTest::regainingTheFocusOpensItAgain()
{
    TForm1 board;
    board.show();
    board.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&board, WineWait));
    QTRY_VERIFY_WITH_TIMEOUT(InputMethodOpen(board), WineWait);
    SetInputMethodOpen(board, false); // the user's Ctrl+Space
    QVERIFY(!InputMethodOpen(board));

    QWidget other;
    other.resize(200, 200);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other, WineWait));
    board.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&board, WineWait));
    QTRY_VERIFY_WITH_TIMEOUT(InputMethodOpen(board), WineWait);
}

void InputMethodsTest::layoutsAreSortedWithoutRegardToCase()
{
    const TwoMoreInputMethods more;
    QVERIFY(more.named);
    const std::vector<HKL> listed = ThreadLayouts();
    QVERIFY(std::find(listed.begin(), listed.end(), Alpha) >
            std::find(listed.begin(), listed.end(), Beta));
    const auto methods = PlatformInputMethods();
    QStringList names;
    for (int i = 0; i < methods->Count(); ++i)
        names.append(FromBig5(methods->Name(i)));
    QCOMPARE(names, (QStringList{AlphaName, BetaName, ProductName}));
}

void InputMethodsTest::theStartLayoutComesBackWhenTheBoardLosesTheFront()
{
    const TwoMoreInputMethods more;
    QVERIFY(more.named);
    const HKL start = GetKeyboardLayout(0);
    QVERIFY(start != Alpha);
    TForm1 board;
    board.show();
    board.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&board, WineWait));
    // The first of the three in name order.
    QCOMPARE(board.ImeName(), ToBig5(AlphaName));
    QTRY_COMPARE_WITH_TIMEOUT(GetKeyboardLayout(0), Alpha, WineWait);

    QWidget other;
    other.resize(200, 200);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other, WineWait));
    QTRY_COMPARE_WITH_TIMEOUT(GetKeyboardLayout(0), start, WineWait);

    board.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&board, WineWait));
    QTRY_COMPARE_WITH_TIMEOUT(GetKeyboardLayout(0), Alpha, WineWait);
}

QTEST_MAIN(InputMethodsTest)
#include "test_input_methods.moc"
