#include "app/window_icon.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QTimer>

namespace
{

QIcon BoardIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString name = QStringLiteral(":/icons/pindoro-%1.png").arg(size);
        if (QFile::exists(name))
            icon.addFile(name, QSize(size, size));
    }
    return icon;
}

} // namespace

WindowIconAfterFirstFrame::WindowIconAfterFirstFrame(QObject* window) : QObject(window)
{
    window->installEventFilter(this);
}

bool WindowIconAfterFirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued, so that the frame being painted reaches the screen first.
        QTimer::singleShot(0, this, [] { QApplication::setWindowIcon(BoardIcon()); });
    }
    return false;
}
