// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shortcut_keys.h"

#include <QTest>

using namespace ShortcutKeys;

// The flag values are Windows' own: 0x1FA is Sticky Keys as Windows ships
// it (available, shortcut on and asking first, its sounds, indicator,
// lock and two-key release), 0x7E Filter Keys and 0x3E Toggle Keys.
class ShortcutKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void off_data();
    void off();
    void restored_data();
    void restored();
    void nothingToDo();
};

void ShortcutKeysTest::off_data()
{
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<unsigned>("off");
    QTest::newRow("Sticky Keys as shipped") << 0x1FAu << 0x1F2u;
    QTest::newRow("Filter Keys as shipped") << 0x7Eu << 0x72u;
    QTest::newRow("Toggle Keys as shipped") << 0x3Eu << 0x32u;
    QTest::newRow("shortcut without its question") << 0x1F6u << 0x1F2u;
    QTest::newRow("the question alone") << 0x0Au << 0x02u;
    QTest::newRow("shortcut already off") << 0x1F2u << 0x1F2u;
    // The user's shortcut to turn the feature off again stays.
    QTest::newRow("Sticky Keys on") << 0x1FBu << 0x1FBu;
    QTest::newRow("Filter Keys on") << 0x7Fu << 0x7Fu;
    QTest::newRow("nothing") << 0u << 0u;
}

void ShortcutKeysTest::off()
{
    QFETCH(unsigned, flags);
    QFETCH(unsigned, off);
    QCOMPARE(Off(flags), off);
}

void ShortcutKeysTest::restored_data()
{
    QTest::addColumn<unsigned>("now");
    QTest::addColumn<unsigned>("saved");
    QTest::addColumn<unsigned>("restored");
    QTest::newRow("as turned off") << 0x1F2u << 0x1FAu << 0x1FAu;
    QTest::newRow("sounds turned off meanwhile") << 0x1E2u << 0x1FAu << 0x1EAu;
    QTest::newRow("the feature turned on meanwhile") << 0x1F3u << 0x1FAu << 0x1FBu;
    QTest::newRow("the user's own shortcut off, on now") << 0x1FEu << 0x1F2u << 0x1F2u;
    QTest::newRow("the shortcut without its question") << 0x72u << 0x76u << 0x76u;
}

void ShortcutKeysTest::restored()
{
    QFETCH(unsigned, now);
    QFETCH(unsigned, saved);
    QFETCH(unsigned, restored);
    QCOMPARE(Restored(now, saved), restored);
}

void ShortcutKeysTest::nothingToDo()
{
    // Where no shortcut is on, the board leaves the system alone.
    const Flags quiet{0x1F2, 0x72, 0x3B};
    QVERIFY(Off(quiet) == quiet);
    const Flags shipped{0x1FA, 0x7E, 0x3E};
    QVERIFY(Off(shipped) != shipped);
    QVERIFY(Restored(Off(shipped), shipped) == shipped);
}

QTEST_GUILESS_MAIN(ShortcutKeysTest)
#include "test_shortcut_keys.moc"
