// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_icon.h"

#include "board/after_first_frame.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <iterator>

namespace
{

constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};

// The icon's images decoded each time they are asked for and kept by nobody:
// the window system takes its copy when the icon is set, and the board has
// no other use for them. A plain QIcon would hold all six (over 350 KiB)
// for the rest of the run.
class ResourceIconEngine : public QIconEngine
{
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The smallest image at least as large, else the largest.
        int chosen = IconSizes[std::size(IconSizes) - 1];
        for (int side : IconSizes) {
            if (side >= size.width() && side >= size.height()) {
                chosen = side;
                break;
            }
        }
        // Named as PNG, so that no image plug-in is loaded to find out.
        QImageReader reader(QStringLiteral(":/icons/pindoro-%1.png").arg(chosen), "png");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (image.isNull())
            return QPixmap();
        if (image.size() != size)
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QPixmap::fromImage(std::move(image));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : IconSizes)
            sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override { return new ResourceIconEngine; }
};

} // namespace

WindowIconAfterFirstFrame::WindowIconAfterFirstFrame(QWidget* window) : QObject(window)
{
    AfterFirstFrame(window, [] { QApplication::setWindowIcon(QIcon(new ResourceIconEngine)); });
}
