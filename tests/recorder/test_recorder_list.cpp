// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's list as a parent reads it: pinyin with tone marks, and the
// Chinese characters drawn as large as the Latin words beside them.

#include "recorder/pinyin_marks.h"
#include "recorder/recorder_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace
{

// The height of what is drawn in `area` of `image`, in pixels: the rows that
// hold a pixel well darker than the background.
int InkHeight(const QImage& image, const QRect& area)
{
    const int background = qGray(image.pixel(area.topLeft()));
    int top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (background - qGray(image.pixel(x, y)) > 64) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

} // namespace

class RecorderListTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void toneMarks_data()
    {
        QTest::addColumn<QString>("numbered");
        QTest::addColumn<QString>("marked");
        QTest::newRow("a before the rest") << "hong2 se4 huang2"
                                           << "hóng sè huáng";
        QTest::newRow("e before the rest") << "xue2 hei1"
                                           << "xué hēi";
        QTest::newRow("o of ou") << "gou3"
                                 << "gǒu";
        QTest::newRow("last vowel") << "liu4 hui2 jiu3"
                                    << "liù huí jiǔ";
        QTest::newRow("v is ü") << "lv4"
                                << "lǜ";
        QTest::newRow("third tone") << "gai3 jiao3 zi3"
                                    << "gǎi jiǎo zǐ";
        QTest::newRow("neutral tone") << "de5 zi5"
                                      << "de zi";
        QTest::newRow("Latin words") << "shi3 Tessivar ti2"
                                     << "shǐ Tessivar tí";
    }
    void toneMarks()
    {
        QFETCH(QString, numbered);
        QFETCH(QString, marked);
        QCOMPARE(ToneMarked(numbered), marked);
    }

    void listShowsToneMarks()
    {
        RecorderWindow window(dir.filePath("voice"));
        auto* list = window.findChild<QTreeWidget*>("texts");
        const QList<QTreeWidgetItem*> items =
            list->findItems(QStringLiteral("綠色"), Qt::MatchExactly, 0);
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0]->text(1), QStringLiteral("lǜ sè"));
    }

    // The characters stand about as tall as a line of the list's own font, in a
    // face that has them (a fallback drawn at the Latin size looks small).
    void charactersAsLargeAsTheLatinWords()
    {
        if (QFontDatabase::families(QFontDatabase::TraditionalChinese).isEmpty())
            QSKIP("no Traditional Chinese font installed");
        RecorderWindow window(dir.filePath("voice"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = window.findChild<QTreeWidget*>("texts");
        QTreeWidgetItem* red = list->findItems(QStringLiteral("紅色"), Qt::MatchExactly, 0)[0];
        const QString family = QFontInfo(red->font(0)).family();
        QVERIFY2(QFontDatabase::writingSystems(family).contains(QFontDatabase::TraditionalChinese),
                 qPrintable(family));
        list->scrollToItem(red);
        const QImage shown = list->viewport()->grab().toImage();
        const QRect cell = list->visualItemRect(red).intersected(QRect(
            list->header()->sectionPosition(0), 0, list->header()->sectionSize(0), shown.height()));
        const int ink = InkHeight(shown, cell);
        const int line = QFontMetrics(list->font()).height();
        QVERIFY2(ink >= line * 0.85 && ink <= line * 1.5,
                 qPrintable(QStringLiteral("%1 px beside lines of %2 px").arg(ink).arg(line)));
    }
};

QTEST_MAIN(RecorderListTest)
#include "test_recorder_list.moc"
