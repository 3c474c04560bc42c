// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/edge_panels.h"
#include "board/layout_scale.h"
#include "board/panel.h"

#include <QTest>
#include <QWidget>

// The edge panels' opening and closing, on three panels of a plain window.
class EdgePanelsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function and again around each data row,
    // so every case starts with three closed panels.
    void init();
    void cleanup();
    void openToTheirSize_data();
    void openToTheirSize();
    void rightPanelOpensInward();
    void closeAllButTheHeld_data();
    void closeAllButTheHeld();
    void alignFollowsTheWindow();
    void refitKeepsOpenOnesOpen();

private:
    Panel* panel(const QString& name) const;

    // Owns the three panels as their parent; the pointers below are valid from init() until
    // cleanup().
    QWidget* window_ = nullptr;
    Panel* numbers_ = nullptr;
    Panel* colours_ = nullptr;
    Panel* top_ = nullptr;
    // Works on the panels above without their being on a board, which lets the tests resize the
    // window and call Align() or Refit() themselves.
    EdgePanels edges_;
};

// The thickness of a closed panel, which does not follow the layout's scale; see
// refitKeepsOpenOnesOpen().
constexpr int Closed = EdgePanels::ClosedSize;
constexpr QSize WindowSize(800, 600);

void EdgePanelsTest::init()
{
    window_ = new QWidget;
    window_->resize(WindowSize);
    numbers_ = new Panel(window_);
    // The object names are what panel() looks up and what the data rows name, so the two have to
    // match.
    numbers_->setObjectName(QStringLiteral("numbers"));
    numbers_->setGeometry(0, 0, Closed, WindowSize.height());
    colours_ = new Panel(window_);
    colours_->setObjectName(QStringLiteral("colours"));
    colours_->setGeometry(WindowSize.width() - Closed, 0, Closed, WindowSize.height());
    top_ = new Panel(window_);
    top_->setObjectName(QStringLiteral("top"));
    top_->setGeometry(0, 0, WindowSize.width(), Closed);
    // Starts from a new object, so that nothing remembered about the previous test's deleted
    // panels is left when the new ones are attached.
    edges_ = EdgePanels();
    edges_.Attach(numbers_, colours_, top_);
}

void EdgePanelsTest::cleanup()
{
    // Deletes the panels too, as they are the window's children.
    delete window_;
}

Panel* EdgePanelsTest::panel(const QString& name) const
{
    // Gives null for a name that no panel has, so a misspelt data row would pass a null pointer on
    // to Open().
    return window_->findChild<Panel*>(name);
}

void EdgePanelsTest::openToTheirSize_data()
{
    QTest::addColumn<QString>("edge");
    QTest::addColumn<double>("screenWidth"); // the layout is fitted to this screen
    QTest::addColumn<QSize>("open");
    const double full = LayoutScale::LayoutExtent.width();
    QTest::newRow("numbers") << "numbers" << full << QSize(100, 600);
    QTest::newRow("colours") << "colours" << full << QSize(100, 600);
    QTest::newRow("top") << "top" << full << QSize(800, 90);
    // Half the layout's width halves the opened thickness, 100 to 50 and 90 to 45, while the
    // length along the window's edge stays 600 or 800.
    QTest::newRow("numbers, half layout") << "numbers" << full / 2 << QSize(50, 600);
    QTest::newRow("top, half layout") << "top" << full / 2 << QSize(800, 45);
}

void EdgePanelsTest::openToTheirSize()
{
    QFETCH(QString, edge);
    QFETCH(double, screenWidth);
    QFETCH(QSize, open);
    const LayoutScale layout =
        LayoutScale::Fitting(QSize(int(screenWidth), int(LayoutScale::LayoutExtent.height() * 2)));
    Panel* opened = panel(edge);
    edges_.Open(opened, layout);
    QCOMPARE(opened->size(), open);
    QVERIFY(edges_.IsOpen(opened));
    for (Panel* other : {numbers_, colours_, top_}) {
        if (other != opened)
            QVERIFY(!edges_.IsOpen(other));
    }
}

void EdgePanelsTest::rightPanelOpensInward()
{
    edges_.Open(colours_, LayoutScale());
    // Opening has to move the panel as well as widen it: x goes from 798 to 800 - 100 = 700, and
    // back when it closes.
    QCOMPARE(colours_->geometry(), QRect(700, 0, 100, 600));
    edges_.CloseAllBut([](const Panel*) { return false; });
    QCOMPARE(colours_->geometry(), QRect(798, 0, Closed, 600));
}

void EdgePanelsTest::closeAllButTheHeld_data()
{
    QTest::addColumn<QString>("held");
    // An empty name matches none of the three panels, so this row closes them all.
    QTest::newRow("none") << QString();
    QTest::newRow("numbers") << "numbers";
    QTest::newRow("colours") << "colours";
    QTest::newRow("top") << "top";
}

void EdgePanelsTest::closeAllButTheHeld()
{
    QFETCH(QString, held);
    for (Panel* edge : {numbers_, colours_, top_})
        edges_.Open(edge, LayoutScale());
    // The predicate answers true for the panel that is to stay open, and the others close.
    edges_.CloseAllBut([&held](const Panel* edge) { return edge->objectName() == held; });
    for (Panel* edge : {numbers_, colours_, top_})
        QCOMPARE(edges_.IsOpen(edge), edge->objectName() == held);
    // Closing changes a panel's thickness alone; its length along the edge must survive, whether
    // it was held or not.
    QCOMPARE(numbers_->height(), 600);
    QCOMPARE(top_->width(), 800);
}

void EdgePanelsTest::alignFollowsTheWindow()
{
    edges_.Open(colours_, LayoutScale());
    window_->resize(1024, 700);
    // The window is a plain widget without a layout, so the panels follow the new size when
    // Align() is called. The open one keeps its 100 pixels and moves to 1024 - 100 = 924; the
    // closed ones keep their thickness and take the new length.
    edges_.Align();
    QCOMPARE(top_->geometry(), QRect(0, 0, 1024, Closed));
    QCOMPARE(numbers_->geometry(), QRect(0, 0, Closed, 700));
    QCOMPARE(colours_->geometry(), QRect(924, 0, 100, 700));
}

void EdgePanelsTest::refitKeepsOpenOnesOpen()
{
    edges_.Open(numbers_, LayoutScale());
    edges_.Open(top_, LayoutScale());
    const LayoutScale half = LayoutScale::Fitting(LayoutScale::LayoutExtent / 2);
    // A new scale resizes open panels at once, here to 50 and 45, and must not open the closed
    // one.
    edges_.Refit(half);
    QCOMPARE(numbers_->width(), 50);
    QCOMPARE(top_->height(), 45);
    QCOMPARE(colours_->width(), Closed);
}

QTEST_MAIN(EdgePanelsTest)
#include "test_edge_panels.moc"
