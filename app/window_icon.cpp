// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_icon.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

WindowIconAfterFirstFrame::WindowIconAfterFirstFrame(QWidget* window)
    : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

WindowIconAfterFirstFrame::~WindowIconAfterFirstFrame()
{
    if (decoder_.joinable())
        decoder_.join();
}

// The widget paints its first frame before its window is mapped; only the
// window's first exposure means the frame is on the screen.
bool WindowIconAfterFirstFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        QWindow* handle = window_->windowHandle();
        if (event->type() == QEvent::Show && handle) {
            window_->removeEventFilter(this);
            handle->installEventFilter(this);
        }
    } else if (event->type() == QEvent::Expose && window_->windowHandle() == watched &&
               window_->windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        // Queued, so that the exposed frame is flushed first.
        QTimer::singleShot(0, this, &WindowIconAfterFirstFrame::StartDecoding);
    }
    return false;
}

void WindowIconAfterFirstFrame::StartDecoding()
{
    if (decoder_.joinable())
        return;
    decoder_ = std::thread([this] {
        std::vector<QImage> images = DecodeIconImages();
        QMetaObject::invokeMethod(
            this, [this, images = std::move(images)] { Apply(images); }, Qt::QueuedConnection);
    });
}

void WindowIconAfterFirstFrame::Apply(const std::vector<QImage>& images)
{
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    QApplication::setWindowIcon(icon);
}
