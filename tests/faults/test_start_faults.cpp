// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The board program built with a start-up step that fails (faulty_start_main.cpp),
// run as a process of its own.
class StartFaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void failedStartIsShownAndEndsNonZero_data();
    void failedStartIsShownAndEndsNonZero();
};

void StartFaultsTest::failedStartIsShownAndEndsNonZero_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("boxes");
    const auto box = [](const char* step) {
        return QStringList{QStringLiteral("box: Pindoro|Start-up failed at %1.|%2")
                               .arg(QLatin1String(step))
                               .arg(int(QMessageBox::Critical))};
    };
    QTest::newRow("application initialised") << "Initialised" << 1 << box("Initialised");
    QTest::newRow("title set") << "Titled" << 1 << box("Titled");
    QTest::newRow("board window made") << "FormCreated" << 1 << box("FormCreated");
    QTest::newRow("closed normally") << "close" << 0 << QStringList();
}

void StartFaultsTest::failedStartIsShownAndEndsNonZero()
{
    QFETCH(QString, fault);
    QFETCH(int, exitCode);
    QFETCH(QStringList, boxes);
    // A folder of its own for the one-board claim, so that no other board
    // on the same display stands in the way.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PINDORO_START_FAULT"), fault);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess board;
    board.setProcessEnvironment(environment);
    board.start(QStringLiteral(PINDORO_FAULTY_START), {});
    QVERIFY(board.waitForFinished(60000));
    const QString output = QString::fromUtf8(board.readAllStandardOutput());
    QCOMPARE(board.exitStatus(), QProcess::NormalExit);
    QCOMPARE(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), boxes);
    QCOMPARE(board.exitCode(), exitCode);
}

QTEST_GUILESS_MAIN(StartFaultsTest)
#include "test_start_faults.moc"
