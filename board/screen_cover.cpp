#include "board/screen_cover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

ScreenCover::ScreenCover(QWidget* window) : QObject(window), window_(window)
{
    for (QScreen* screen : QGuiApplication::screens())
        Watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        Watch(screen);
        CoverSoon();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenCover::CoverSoon);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenCover::CoverSoon);
}

void ScreenCover::Watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenCover::CoverSoon);
}

void ScreenCover::CoverSoon()
{
    // Qt moves the windows of a screen that goes away only after telling of
    // it; one look once the changes have settled sees where the window is.
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        Cover();
    });
}

void ScreenCover::Cover()
{
    QScreen* screen = window_->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen && window_->geometry() != screen->geometry())
        window_->setGeometry(screen->geometry());
}
