// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/panel.h"
#include "board_driver.h"
#include "board_fixture.h"
#include "board_invariants.h"
#include "board_watch.h"
#include "input_stream.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <deque>
#include <sstream>

namespace
{

// CI's stream; a human's longer run picks its own through the environment.
constexpr quint64 DefaultSeed = 20240601;
constexpr qint64 DefaultEvents = 200000;
constexpr std::size_t EventsShownOnFailure = 40;

// An unset variable reads as an empty string, which toLongLong rejects, so it takes the fallback
// just as text that is no number does.
qint64 FromEnvironment(const char* name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

QString RecordingVoice()
{
    return TestVoicePath(QStringLiteral("recording_voice"));
}

BoardEnvironment WithRecordingVoice()
{
    return EnvironmentWithVoiceAt({RecordingVoice()});
}

// Everything on the board worth aiming at, in window coordinates.
std::vector<QRect> Targets(const TForm1& board)
{
    // The board's own rectangle comes first, so the list is never empty. Visibility is asked
    // relative to the board, so a child counts as shown even while the board itself is hidden.
    std::vector<QRect> rects{board.rect()};
    for (const QWidget* w : board.findChildren<QWidget*>()) {
        if (w->isVisibleTo(&board))
            rects.emplace_back(w->mapTo(&board, QPoint(0, 0)), w->size());
    }
    return rects;
}

// Searches in steps of 7 pixels from the bottom row upwards, left to right, for a point no child
// widget covers. If there is none, the result is (0, 0).
QPoint BareBoardPoint(const TForm1& board)
{
    for (int y = board.height() - 5; y > 0; y -= 7) {
        for (int x = 5; x < board.width(); x += 7) {
            if (!board.childAt(x, y))
                return {x, y};
        }
    }
    return {};
}

InputEvent Move(QPoint at)
{
    InputEvent e{InputEvent::Kind::MouseMove};
    e.pos = at;
    e.millis = 700;
    return e;
}

// The held buttons are those down after the event, as Qt reports them: a press includes its own
// button, a release no longer does.
InputEvent Button(InputEvent::Kind kind, QPoint at)
{
    InputEvent e{kind};
    e.button = Qt::LeftButton;
    e.held = kind == InputEvent::Kind::MousePress ? Qt::LeftButton : Qt::NoButton;
    e.pos = at;
    e.millis = 700;
    return e;
}

InputEvent Key(InputEvent::Kind kind, int key)
{
    InputEvent e{kind};
    e.key = key;
    return e;
}

} // namespace

// Declared in a source file, so its meta-object code comes in through the .moc include at the end.
class MonkeyTest : public QObject
{
    Q_OBJECT
private slots:
    void survivesAToddler();
};

// Delivers the stream one event at a time and checks the board after each. A broken promise stops
// the run at once, while a drag that ended early is only remembered. Afterwards the board is
// brought back to its start and must look as it did before the first event.
void MonkeyTest::survivesAToddler()
{
    // The seed passes through a signed number, so a negative value wraps round to a large unsigned
    // one.
    const auto seed = quint64(FromEnvironment("PINDORO_MONKEY_SEED", qint64(DefaultSeed)));
    const qint64 total = FromEnvironment("PINDORO_MONKEY_EVENTS", DefaultEvents);

    RecordingVoiceClient voice(RecordingVoice());
    QVERIFY(voice.ok());
    TForm1 board(WithRecordingVoice());
    board.show();
    QVERIFY(QTest::qWaitForWindowActive(&board));
    QVERIFY(board.Voice().present());
    // Taken before any event is delivered, as the measure for the comparison at the end.
    const std::string startingLook = DescribeLook(board);

    BoardWatch watch(board);
    BoardDriver driver(board);
    // The rectangles are worked out anew at each call, so they follow panels and shapes as they
    // move, appear or hide. The lambda refers to the board, which must outlive the stream.
    InputStream stream(seed, board.rect(), [&board] { return Targets(board); });
    std::deque<std::string> recent;
    // Reads the recent events at the moment of the call, so it must run before later events push
    // them out. Events count from 0, hence the added one: a failure at event 41 needs a total of
    // 42 to be reached again.
    const auto failure = [&](qint64 index, const std::string& broken) {
        std::ostringstream out;
        out << "seed " << seed << ", event " << index << ": " << broken
            << "\nlast events, oldest first:";
        for (const std::string& line : recent)
            out << "\n  " << line;
        out << "\nagain: PINDORO_MONKEY_SEED=" << seed << " PINDORO_MONKEY_EVENTS=" << index + 1
            << " " << QCoreApplication::applicationFilePath().toStdString();
        return out.str();
    };

    QElapsedTimer clock;
    clock.start();
    int reopened = 0;
    // Outside the board until the first mouse event gives a real position.
    QPoint pointer(-1, -1);
    std::string earlyDragEnd; // the first, kept while the stream goes on
    for (qint64 i = 0; i < total; ++i) {
        const InputEvent event = stream.next();
        recent.push_back(std::to_string(i) + " " + event.describe());
        if (recent.size() > EventsShownOnFailure)
            recent.pop_front();

        // The state before must be captured ahead of delivery, with the pointer where the previous
        // events left it. The checks below compare it with the board afterwards.
        BoardBefore before(board);
        before.pointer = pointer;
        watch.newEvent();
        driver.deliver(event);
        // Lets events posted during delivery take effect before the board is judged.
        QCoreApplication::processEvents();
        // Updated only after the snapshot got the old position. Other kinds of event leave the
        // pointer where it was.
        if (event.kind == InputEvent::Kind::MouseMove ||
            event.kind == InputEvent::Kind::MousePress ||
            event.kind == InputEvent::Kind::MouseRelease)
            pointer = event.pos;
        const std::string broken = BrokenPromise(board, before, event, watch);
        if (!broken.empty())
            QFAIL(failure(i, broken).c_str());
        // Turned into text right away, while the events leading up to it are still in the list.
        // Later cases are not looked for once one is kept.
        if (earlyDragEnd.empty()) {
            const std::string early = DragEndedEarly(board, before, event);
            if (!early.empty())
                earlyDragEnd = failure(i, early);
        }
        if (!board.isVisible()) {
            // Alt+F4 ends the program; the board opened afresh stands for the
            // next start, which no held button outlives.
            QVERIFY2(driver.reopen(), failure(i, "the board did not open again").c_str());
            for (const InputEvent& release : stream.releaseAll(event.pos))
                driver.deliver(release);
            ++reopened;
        }
        // Runs after event 0, then after 4096, 8192 and so on.
        if (i % 4096 == 0)
            voice.clear();
    }

    // Back to the start: every button up, the pointer over the bare board,
    // then up to the top strip and a click on "back to the start", then F5.
    const QPoint bare = BareBoardPoint(board);
    for (const InputEvent& e : stream.releaseAll(bare))
        driver.deliver(e);
    // Buttons the stream lost track of (as a grab elsewhere loses them) are
    // still down for Qt, and Qt still sends every move to where they were
    // pressed: they are released too.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // Asks Qt rather than the stream, whose own record of held buttons may lack this one.
        if (!(QGuiApplication::mouseButtons() & button))
            continue;
        InputEvent release{InputEvent::Kind::MouseRelease};
        release.button = button;
        // The other buttons still down stay in the set: with left and right down, the left release
        // carries right, and the right release that follows carries none.
        release.held = QGuiApplication::mouseButtons() & ~button;
        release.pos = bare;
        release.millis = 700;
        driver.deliver(release);
    }
    driver.deliver(Move(bare));
    // The top edge is entered from the bare board, and the panel must then be 90 high before the
    // button's place on it is measured.
    driver.deliver(Move(QPoint(board.width() / 2, 0)));
    QCOMPARE(board.Controls().SPanel->height(), 90);
    const QRect button(board.Controls().BtnInitialize->mapTo(&board, QPoint(0, 0)),
                       board.Controls().BtnInitialize->size());
    // Cuts the button to the part inside the board, less its ten rightmost columns, so the click
    // lands on the board even if the button sticks out. On a board 800 wide, a button spanning 760
    // to 839 is cut to 760 to 789 and clicked at 774.
    const QPoint onButton = button.intersected(board.rect().adjusted(0, 0, -10, 0)).center();
    driver.deliver(Move(onButton));
    driver.deliver(Button(InputEvent::Kind::MousePress, onButton));
    driver.deliver(Button(InputEvent::Kind::MouseRelease, onButton));
    driver.deliver(Key(InputEvent::Kind::KeyPress, Qt::Key_F5));
    driver.deliver(Key(InputEvent::Kind::KeyRelease, Qt::Key_F5));
    QCoreApplication::processEvents();
    // Compared as QString so that a mismatch prints both looks.
    QCOMPARE(QString::fromStdString(DescribeLook(board)), QString::fromStdString(startingLook));

    // Checked last, so an early drag end doesn't keep the rest of the stream or the return to the
    // start from being tested.
    QVERIFY2(earlyDragEnd.empty(), earlyDragEnd.c_str());

    // The time covers the return to the start as well as the stream.
    qInfo("seed %llu: %lld events survived in %lld ms; key table (%zu strokes) gone through %d "
          "times; board closed by Alt+F4 and opened again %d times",
          seed, total, clock.elapsed(), stream.keyTableSize(), stream.keyTableRounds(), reopened);
}

QTEST_MAIN(MonkeyTest)
#include "test_monkey.moc"
