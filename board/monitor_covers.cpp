// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/monitor_covers.h"

#include "board/screen_changes.h"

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

} // namespace

MonitorCover::MonitorCover(QScreen* screen, const QColor& color) : QWidget(nullptr, CoverFlags)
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
    Cover(screen);
}

void MonitorCover::Cover(QScreen* screen)
{
    winId(); // the window, to put it on its screen before it is shown
    windowHandle()->setScreen(screen);
    setGeometry(screen->geometry());
    // Not showFullScreen(), which would also ask for the keyboard focus.
    setWindowState(Qt::WindowFullScreen);
    show();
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
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (auto it = covers_.begin(); it != covers_.end();) {
        if (it->first == own || !screens.contains(it->first))
            it = covers_.erase(it);
        else
            ++it;
    }
    const QColor color = board_->palette().color(QPalette::Window);
    for (QScreen* screen : screens) {
        if (screen == own)
            continue;
        auto& cover = covers_[screen];
        if (!cover)
            cover = std::make_unique<MonitorCover>(screen, color);
        else if (cover->geometry() != screen->geometry())
            cover->Cover(screen);
    }
}
