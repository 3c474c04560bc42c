#include "app/window_icon.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPixmap>

namespace
{

std::vector<QImage> DecodeIconImages()
{
    std::vector<QImage> images;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        QImage image(QStringLiteral(":/icons/pindoro-%1.png").arg(size));
        if (!image.isNull())
            images.push_back(std::move(image));
    }
    return images;
}

} // namespace

WindowIconAfterFirstFrame::WindowIconAfterFirstFrame(QObject* window) : QObject(window)
{
    window->installEventFilter(this);
}

WindowIconAfterFirstFrame::~WindowIconAfterFirstFrame()
{
    if (decoder_.joinable())
        decoder_.join();
}

bool WindowIconAfterFirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !decoder_.joinable()) {
        watched->removeEventFilter(this);
        decoder_ = std::thread([this] {
            std::vector<QImage> images = DecodeIconImages();
            QMetaObject::invokeMethod(
                this, [this, images = std::move(images)] { Apply(images); }, Qt::QueuedConnection);
        });
    }
    return false;
}

void WindowIconAfterFirstFrame::Apply(const std::vector<QImage>& images)
{
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    QApplication::setWindowIcon(icon);
}
