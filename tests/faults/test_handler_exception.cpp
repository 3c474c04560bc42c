// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/pindoro_application.h"
#include "board/application_title.h"
#include "board/exception_display.h"
#include "board/panel.h"
#include "board_fixture.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace
{

// A widget whose press handler throws what the test row asks for; a
// press with the right button is handled normally and counted.
class Thrower : public QWidget
{
public:
    enum class Throw { Runtime, Integer };
    Throw what = Throw::Runtime;
    QString message;
    int handled = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton) {
            ++handled;
            return;
        }
        if (what == Throw::Integer)
            throw 7;
        throw std::runtime_error(message.toStdString());
    }
};

// What the modal box showed, read and accepted from a timer while it runs.
struct SeenBox {
    bool seen = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Accepts every modal message box soon after it opens; keeps what the first
// one showed, and counts them.
class BoxWatcher
{
public:
    BoxWatcher()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!modal)
                return;
            if (!box.seen)
                box = {true, modal->text(), modal->windowTitle(), modal->icon()};
            ++count;
            modal->accept();
        });
        timer_.start();
    }

    SeenBox box;
    int count = 0;

private:
    QTimer timer_;
};

} // namespace

class HandlerExceptionTest : public QObject
{
    Q_OBJECT
private slots:
    void exceptionIsShownAndTheLoopGoesOn_data();
    void exceptionIsShownAndTheLoopGoesOn();
    void boardHandlerFaultIsShownAndTheBoardGoesOn_data();
    void boardHandlerFaultIsShownAndTheBoardGoesOn();
};

void HandlerExceptionTest::exceptionIsShownAndTheLoopGoesOn_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    const int runtime = int(Thrower::Throw::Runtime);
    QTest::newRow("message") << runtime << "The shape was lost"
                             << "The shape was lost.";
    QTest::newRow("ends in a full stop") << runtime << "Done."
                                         << "Done.";
    QTest::newRow("ends before the full stop") << runtime << "Oops!"
                                               << "Oops!";
    QTest::newRow("empty") << runtime << ""
                           << "";
    QTest::newRow("not a std::exception") << int(Thrower::Throw::Integer) << ""
                                          << "";
}

void HandlerExceptionTest::exceptionIsShownAndTheLoopGoesOn()
{
    QFETCH(int, what);
    QFETCH(QString, message);
    QFETCH(QString, shown);

    Thrower widget;
    widget.what = Thrower::Throw(what);
    widget.message = message;
    widget.resize(200, 200);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));

    SeenBox box;
    QTimer watcher;
    watcher.setInterval(10);
    connect(&watcher, &QTimer::timeout, [&box] {
        auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!modal || box.seen)
            return;
        box = {true, modal->text(), modal->windowTitle(), modal->icon()};
        modal->accept();
    });
    watcher.start();

    QTest::mouseClick(widget.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(box.seen);
    QCOMPARE(box.text, shown);
    QCOMPARE(box.title, ApplicationTitle);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(!QApplication::activeModalWidget());

    // The loop goes on: input is handled and timers fire.
    QTest::mouseClick(widget.windowHandle(), Qt::RightButton, {}, QPoint(60, 60));
    QCOMPARE(widget.handled, 1);
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
}

void HandlerExceptionTest::boardHandlerFaultIsShownAndTheBoardGoesOn_data()
{
    // The fault comes from the voice library, the first call the handler
    // makes to it: the starting look's, the welcome's, the last stop's.
    QTest::addColumn<QString>("handler");
    QTest::newRow("FormCreate") << "FormCreate";
    QTest::newRow("FormShow") << "FormShow";
    QTest::newRow("FormDestroy") << "FormDestroy";
}

void HandlerExceptionTest::boardHandlerFaultIsShownAndTheBoardGoesOn()
{
    QFETCH(QString, handler);
    const QString place = TestVoicePath(QStringLiteral("recording_voice"));
    const RecordingVoiceClient voice(place);
    QVERIFY(voice.ok());
    const char* const message = "The voice went away";
    const auto armed = [&](const char* name, const char* entry) {
        if (handler == QLatin1String(name))
            voice.throwOnNextCall(entry, message);
    };
    BoxWatcher watcher;

    armed("FormCreate", "stop");
    auto board = std::make_unique<TForm1>(EnvironmentWithVoiceAt({place}));
    armed("FormShow", "text");
    board->show();
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
    QCOMPARE(watcher.count, handler == QLatin1String("FormDestroy") ? 0 : 1);

    // The board goes on: keys act and are said.
    voice.clear();
    QTest::keyClick(board->windowHandle(), Qt::Key_3);
    QCOMPARE(ShownCount(*board), 3);
    QCOMPARE(voice.calls(), (QStringList{QStringLiteral("stop"), SpokenLine(QStringLiteral("3"))}));

    // Shutdown goes on: the form is gone, and the loop still runs.
    const QPointer<QWidget> number(board->Controls().NumberPanels[0]);
    armed("FormDestroy", "stop");
    board.reset();
    QVERIFY(number.isNull());
    QCOMPARE(watcher.count, 1);
    QCOMPARE(watcher.box.text, QString::fromLatin1(message) + QLatin1Char('.'));
    QCOMPARE(watcher.box.title, ApplicationTitle);
    QCOMPARE(watcher.box.icon, QMessageBox::Critical);
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
}

int main(int argc, char** argv)
{
    PindoroApplication app(argc, argv);
    HandlerExceptionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_handler_exception.moc"
