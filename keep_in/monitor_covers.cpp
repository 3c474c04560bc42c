// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep_in/monitor_covers.h"

#include "keep_in/screen_changes.h"
#include "platform/cover_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace
{

// Above other programs' windows, never taking the keyboard from the board,
// and on Windows without a taskbar button of its own.
constexpr Qt::WindowFlags CoverFlags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                       Qt::WindowDoesNotAcceptFocus |
#ifdef Q_OS_WIN
                                       Qt::Tool;
#else
                                       Qt::Window;
#endif

constexpr int BackAfterMs = 100;

} // namespace

QRegion CoverRegion(const QRect& monitor, const QRect& own)
{
    return QRegion(monitor.translated(-monitor.topLeft())) -
           QRegion(own.translated(-monitor.topLeft()));
}

MonitorCover::MonitorCover(QScreen* screen, const QRegion& shown, const QColor& color)
    : QWidget(nullptr, CoverFlags)
{
    setObjectName(QStringLiteral("MonitorCover"));
    setWindowTitle(QStringLiteral("cover"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false); // the board's window alone ends the program
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    QPalette plain = palette();
    plain.setColor(QPalette::Window, color);
    setPalette(plain);
    MarkAsCover(this);
    back_.setSingleShot(true);
    back_.setInterval(BackAfterMs);
    connect(&back_, &QTimer::timeout, this, &MonitorCover::BackInPlace);
    Cover(screen, shown);
}

void MonitorCover::Cover(QScreen* screen, const QRegion& shown)
{
    screen_ = screen;
    shown_ = shown;
    winId(); // the window, to put it on its screen before it is shown
    windowHandle()->setScreen(screen);
    setGeometry(screen->geometry());
    if (shown == QRegion(rect()))
        clearMask();
    else
        setMask(shown);
    // Not full screen: icewm moves the focus off the board when a full-screen
    // cover shows, and fluxbox, which knows no monitors of a single output,
    // spreads one over the whole screen, the board's monitor too.
    show();
}

void MonitorCover::moveEvent(QMoveEvent* /*event*/)
{
    back_.start();
}

void MonitorCover::resizeEvent(QResizeEvent* /*event*/)
{
    back_.start();
}

void MonitorCover::BackInPlace()
{
    if (screen_ && geometry() != screen_->geometry())
        Cover(screen_, shown_);
}

void MonitorCover::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void MonitorCover::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void MonitorCover::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void MonitorCover::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

MonitorCovers::MonitorCovers(QWidget* board)
    : QObject(board), board_(board), changes_(new ScreenChanges(this))
{
    connect(changes_, &ScreenChanges::settled, this, &MonitorCovers::Update);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen* screen) {
        // Now, before Qt moves the cover onto a screen that stays.
        covers_.erase(screen);
    });
    if (QWindow* window = board->windowHandle())
        connect(window, &QWindow::screenChanged, changes_, &ScreenChanges::Soon);
    Update();
}

MonitorCovers::~MonitorCovers() = default;

void MonitorCovers::Update()
{
    QScreen* own = board_->screen();
    const QRect ownPlace = own ? own->geometry() : QRect();
    const QList<QScreen*> screens = QGuiApplication::screens();
    const QColor color = board_->palette().color(QPalette::Window);
    for (auto it = covers_.begin(); it != covers_.end();) {
        if (!screens.contains(it->first))
            it = covers_.erase(it);
        else
            ++it;
    }
    for (QScreen* screen : screens) {
        const QRegion shown = screen == own ? QRegion() : CoverRegion(screen->geometry(), ownPlace);
        if (shown.isEmpty()) {
            covers_.erase(screen);
            continue;
        }
        auto& cover = covers_[screen];
        if (!cover)
            cover = std::make_unique<MonitorCover>(screen, shown, color);
        else if (cover->geometry() != screen->geometry() || cover->shown() != shown)
            cover->Cover(screen, shown);
    }
}
