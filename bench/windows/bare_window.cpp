// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of bench/windows/key_lag.py: a bare Qt window over the screen,
// titled "Bare", that appends a line to the file PINDORO_KEY_LOG names for
// every key press it receives. With PINDORO_BARE_PAINT=1 it also paints
// itself over in another colour at each key, as the board redraws its
// shapes; else it does nothing more.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace
{

class BareWindow : public QWidget
{
public:
    BareWindow(const QString& log, bool paint) : log_(log), paint_(paint)
    {
        log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        setWindowTitle(QStringLiteral("Bare"));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        log_.write(QByteArray::number(event->nativeVirtualKey()) + '\n');
        if (paint_) {
            ++keys_;
            update();
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(),
                                keys_ % 2 ? QColor(0xF0, 0xE0, 0xC0) : QColor(0xC0, 0xE0, 0xF0));
    }

private:
    QFile log_;
    bool paint_;
    int keys_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow window(qEnvironmentVariable("PINDORO_KEY_LOG"),
                      qEnvironmentVariable("PINDORO_BARE_PAINT") == QLatin1String("1"));
    window.showFullScreen();
    return app.exec();
}
