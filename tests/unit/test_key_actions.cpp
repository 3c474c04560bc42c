// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_types.h"
#include "board/key_actions.h"
#include "board/virtual_key.h"

#include <QTest>

// The key table alone: which virtual-key code does what.
class KeyActionsTest : public QObject
{
    Q_OBJECT
private slots:
    void bound_data();
    void bound();
    void unbound_data();
    void unbound();
    void everyBindingFoundByItsKey();
};

void KeyActionsTest::bound_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("argument");
    // The action goes in as an int because its column is declared int; bound() casts the binding's
    // action the same way before comparing.
    const auto row = [](const char* name, int key, KeyAction action, int argument) {
        QTest::newRow(name) << key << int(action) << argument;
    };
    using VK = KeyAction;
    row("1", VirtualKeys::Digit0 + 1, VK::ShowShapes, 1);
    row("9", VirtualKeys::Digit0 + 9, VK::ShowShapes, 9);
    // The 0 key carries 10 rather than its own digit, while 1 and 9 carry theirs.
    row("0 is ten", VirtualKeys::Digit0, VK::ShowShapes, 10);
    // For PaintAll the argument agrees with the palette index that test_palette.cpp checks: 0 red,
    // 4 cyan, 9 grey, 10 black.
    row("R red", 'R', VK::PaintAll, 0);
    row("S cyan", 'S', VK::PaintAll, 4);
    row("A grey", 'A', VK::PaintAll, 9);
    row("K black", 'K', VK::PaintAll, 10);
    row("space", VirtualKeys::Space, VK::PaintNextTurn, 0);
    row("C", 'C', VK::AdvanceColors, 0);
    row("F2", VirtualKeys::F1 + 1, VK::AdvanceColors, 0);
    row("I", 'I', VK::NextArrange, 0);
    row("F1", VirtualKeys::F1, VK::NextArrange, 0);
    row("F5 circle", VirtualKeys::F1 + 4, VK::SetShapeKind, int(TShapeType::stCircle));
    row("F6 rounded square", VirtualKeys::F1 + 5, VK::SetShapeKind, int(TShapeType::stRoundSquare));
    row("F7 square", VirtualKeys::F1 + 6, VK::SetShapeKind, int(TShapeType::stSquare));
}

void KeyActionsTest::bound()
{
    QFETCH(int, key);
    QFETCH(int, action);
    QFETCH(int, argument);
    const std::optional<KeyBinding> binding = KeyBindingFor(key);
    // A failed QVERIFY returns from the test, so the lines below never read an empty optional.
    QVERIFY(binding);
    QCOMPARE(binding->key, key);
    QCOMPARE(int(binding->action), action);
    QCOMPARE(binding->argument, argument);
}

void KeyActionsTest::unbound_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("no key") << 0;
    QTest::newRow("Z") << int('Z');
    QTest::newRow("Q") << int('Q');
    // Letter keys have the codes of the capitals, so 'r', 0x72, is not the R key: among Windows
    // virtual-key codes it is F3.
    QTest::newRow("lower-case r") << int('r');
    // The keypad digits have codes of their own, apart from the digit row bound above.
    QTest::newRow("keypad 1") << VirtualKeys::Numpad0 + 1;
    QTest::newRow("F3") << VirtualKeys::F1 + 2;
    QTest::newRow("F4") << VirtualKeys::F4;
    QTest::newRow("F8") << VirtualKeys::F1 + 7;
    QTest::newRow("F24") << VirtualKeys::F1 + 23;
}

void KeyActionsTest::unbound()
{
    QFETCH(int, key);
    QVERIFY(!KeyBindingFor(key));
}

// Ten digits, eleven letters, the space bar and seven more: no key twice.
void KeyActionsTest::everyBindingFoundByItsKey()
{
    int bound = 0;
    for (int key = 0; key < 256; ++key) {
        if (const std::optional<KeyBinding> binding = KeyBindingFor(key)) {
            QCOMPARE(binding->key, key);
            // A code adds at most one, so a table of 29 entries with one key listed twice would
            // come to 28 here.
            ++bound;
        }
    }
    QCOMPARE(bound, 29);
}

QTEST_GUILESS_MAIN(KeyActionsTest)
#include "test_key_actions.moc"
