// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// Big5 bytes in, UTF-8 out, whatever the bytes are.

#include "big5/big5.h"
#include "big5_cases.h"

#include <QTest>

// Windows gives the user-defined area's pairs characters, iconv none.
#ifdef _WIN32
constexpr bool UserAreaDecodes = true;
#else
constexpr bool UserAreaDecodes = false;
#endif

class Big5TextTest : public QObject
{
    Q_OBJECT

private slots:
    void convertsBadBytesAsTheBoardDoes_data() { AddBig5BadByteRows(UserAreaDecodes); }
    void convertsBadBytesAsTheBoardDoes() { converts(); }

    void converts_data()
    {
        QTest::addColumn<QByteArray>("big5");
        QTest::addColumn<QString>("text");
        QTest::newRow("colour") << QByteArray("\xac\xf5\xa6\xe2") << QStringLiteral("紅色");
        QTest::newRow("digits around ten") << QByteArray("2\xa4\x51"
                                                         "1")
                                           << QStringLiteral("2十1");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("longer than one conversion chunk")
            << QByteArray("\xac\xf5").repeated(1000) << QStringLiteral("紅").repeated(1000);
    }

    void converts()
    {
        QFETCH(QByteArray, big5);
        QFETCH(QString, text);
        const std::string out = big5::ToUtf8(std::string_view(big5.constData(), big5.size()));
        QCOMPARE(QString::fromStdString(out), text);
    }

    // Every pair of bytes with a high first byte converts to valid UTF-8, and
    // the ASCII after it (digits are never a Big5 trail byte) survives.
    void neverLosesTheRest()
    {
        for (int lead = 0x80; lead <= 0xff; ++lead) {
            for (int trail = 1; trail <= 0xff; ++trail) {
                QByteArray big5;
                big5 += char(lead);
                big5 += char(trail);
                big5 += "01";
                const std::string out =
                    big5::ToUtf8(std::string_view(big5.constData(), big5.size()));
                const QString text = QString::fromStdString(out);
                QVERIFY2(text.endsWith(QLatin1String("01")), qPrintable(big5.toHex()));
                QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(big5.toHex()));
            }
        }
    }
};

QTEST_GUILESS_MAIN(Big5TextTest)
#include "test_big5_text.moc"
