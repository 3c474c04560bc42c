// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "big5/big5_qt.h"
#include "board_fixture.h"
#include "platform/ime_activation.h"

namespace
{

// A platform list of input methods whose answers the test controls.
class FakeInputMethods final : public InputMethods
{
public:
    explicit FakeInputMethods(QList<QByteArray> names) : names_(std::move(names)) {}
    int Count() const override
    {
        // Counted so that a test can tell how often the list is asked for its length; mutable
        // because Count is const.
        ++countReads;
        return int(names_.size());
    }
    QByteArray Name(int index) const override { return names_.at(index); }
    void SetIme(QWidget* window, const QByteArray& name, TImeMode mode) override
    {
        // Only notes the request, in order of arrival; no input method is really switched.
        applied.push_back({window, name, mode});
    }
    struct Applied {
        QWidget* window;
        QByteArray name;
        TImeMode mode;
    };
    std::vector<Applied> applied;
    mutable int countReads = 0;

private:
    QList<QByteArray> names_;
};

} // namespace

// Checks how an input method is chosen by a part of its name, first through ActivateInputMethod
// alone and then through a whole board being shown, where the recording voice library tells what
// was spoken.
class ImeActivationTest : public QObject
{
    Q_OBJECT
private slots:
    void scan_data();
    void scan();
    void countIsReadBeforeEachTest();
    void showActivatesThenWelcomes();
    void withNoMatchTheWelcomeIsStillSpoken();
    void linuxHasNoInputMethodsToSwitchTo();
};

void ImeActivationTest::scan_data()
{
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::addColumn<int>("chosen");
    // Five characters of two bytes each in Big5, ten bytes in all.
    const QByteArray product = Big5Literal("自然輸入法");
    QTest::newRow("none installed") << QList<QByteArray>{} << -1;
    QTest::newRow("no match") << QList<QByteArray>{Big5Literal("注音"), "Pinyin"} << -1;
    QTest::newRow("only match") << QList<QByteArray>{Big5Literal("注音"), product + " 8.0"} << 1;
    // Both names contain the product's, the first one in its middle. The earlier index wins, and
    // the search does not stop at the start of a name.
    QTest::newRow("two matches: the first in name order")
        << QList<QByteArray>{Big5Literal("中文 (繁體) - ") + product + " 8", product + " 9"} << 0;
    // A byte-wise search: a match may start on the second byte of a character.
    QTest::newRow("match at an odd byte offset")
        << QList<QByteArray>{QByteArray("\xa4") + product} << 0;
    // Eight of the ten bytes are the first four characters: the whole wanted text must be in the
    // name, not the other way round.
    QTest::newRow("a prefix is no match") << QList<QByteArray>{product.left(8)} << -1;
}

void ImeActivationTest::scan()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(int, chosen);
    FakeInputMethods methods(names);
    QWidget window;
    const QByteArray result = ActivateInputMethod(methods, &window, Big5Literal("自然輸入法"));
    // Without a match the result is empty and SetIme is not called at all, so the window keeps
    // what it had.
    if (chosen < 0) {
        QVERIFY(result.isEmpty());
        QVERIFY(methods.applied.empty());
        return;
    }
    QCOMPARE(result, names[chosen]);
    QCOMPARE(int(methods.applied.size()), 1);
    QCOMPARE(methods.applied[0].window, &window);
    QCOMPARE(methods.applied[0].name, names[chosen]);
    QVERIFY(methods.applied[0].mode == TImeMode::imOpen);
}

// The list may change while it is walked, so the length is asked for again at every step. Reading
// it once up front would give 1 here.
void ImeActivationTest::countIsReadBeforeEachTest()
{
    FakeInputMethods methods({"a", "b", "c"});
    QWidget window;
    ActivateInputMethod(methods, &window, "zzz");
    QCOMPARE(methods.countReads, 4); // before each of three names, and the last test
}

void ImeActivationTest::showActivatesThenWelcomes()
{
    const QString path = TestVoicePath(QStringLiteral("recording_voice"));
    RecordingVoiceClient voice(path);
    BoardEnvironment outside = EnvironmentWithVoiceAt({path});
    auto methods =
        std::make_unique<FakeInputMethods>(QList<QByteArray>{Big5Literal("自然輸入法 8")});
    // The list is about to be handed over with the environment. This plain pointer owns nothing
    // and may be used only while the board keeps the list alive.
    FakeInputMethods* seen = methods.get();
    outside.inputMethods = std::move(methods);
    TForm1 board(std::move(outside));
    // Building the board already makes voice calls; dropping them leaves just those that showing
    // it causes.
    voice.clear();
    QVERIFY(seen->applied.empty()); // nothing before the board is shown
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QCOMPARE(int(seen->applied.size()), 1);
    QCOMPARE(seen->applied[0].window, &board);
    QCOMPARE(board.ImeName(), Big5Literal("自然輸入法 8"));
    QVERIFY(board.ImeMode() == TImeMode::imOpen);
    QCOMPARE(voice.calls(), (QStringList{QStringLiteral("stop"),
                                         RecordingVoiceClient::TextLine(Big5Literal(
                                             "歡迎使用『Tessivar』提供的『Pindoro』教學"))}));
}

void ImeActivationTest::withNoMatchTheWelcomeIsStillSpoken()
{
    const QString path = TestVoicePath(QStringLiteral("recording_voice"));
    RecordingVoiceClient voice(path);
    BoardEnvironment outside = EnvironmentWithVoiceAt({path});
    outside.inputMethods = std::make_unique<FakeInputMethods>(QList<QByteArray>{"Other"});
    TForm1 board(std::move(outside));
    voice.clear();
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QVERIFY(board.ImeName().isEmpty());
    // The mode stays at imDontCare, as no name was found to open.
    QVERIFY(board.ImeMode() == TImeMode::imDontCare);
    // The stop and the welcome, the same two calls as after a match.
    QCOMPARE(voice.calls().size(), 2);
}

void ImeActivationTest::linuxHasNoInputMethodsToSwitchTo()
{
    const auto methods = PlatformInputMethods();
    // With a count of zero, a search through this list ends before it asks for a name.
    QCOMPARE(methods->Count(), 0);
    QWidget window;
    methods->SetIme(&window, Big5Literal("自然輸入法"), TImeMode::imOpen); // harmless
}

// These tests show windows, so they need the full widget application, which QTEST_GUILESS_MAIN
// would not create.
QTEST_MAIN(ImeActivationTest)
#include "test_ime_activation.moc"
