// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/after_first_frame.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace
{

class FirstFrameWatch : public QObject
{
public:
    FirstFrameWatch(QWidget* window, std::function<void()> then)
        : QObject(window), window_(window), then_(std::move(then))
    {
        // The window exists once the widget is first shown.
        if (QWindow* handle = window->windowHandle())
            handle->installEventFilter(this);
        else
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWindow* handle = window_->windowHandle();
        if (watched == window_) {
            if (event->type() == QEvent::Show && handle) {
                window_->removeEventFilter(this);
                handle->installEventFilter(this);
            }
        } else if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
            handle->removeEventFilter(this);
            // The widget paints and flushes this frame while handling the
            // exposure, which comes after this filter.
            QTimer::singleShot(0, this, [this] {
                then_();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> then_;
};

} // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> then)
{
    new FirstFrameWatch(window, std::move(then));
}
