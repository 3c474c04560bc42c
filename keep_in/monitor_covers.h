// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>

class QScreen;
class ScreenChanges;

// What of `monitor` a cover takes, in the monitor's own coordinates: all of
// it but where the board's monitor `own` lies. A mirrored monitor at the
// board's place thus gets nothing, one larger than it only its rim.
QRegion CoverRegion(const QRect& monitor, const QRect& own);

// A plain window over one monitor, in the board's colour; clicks on it do
// nothing. It never takes the front or the keyboard, shows in no taskbar or
// window list, and goes back over its monitor when moved or resized.
class MonitorCover : public QWidget
{
    Q_OBJECT
public:
    MonitorCover(QScreen* screen, const QRegion& shown, const QColor& color);

    // Over `screen`, showing only `shown` (in the screen's coordinates).
    void Cover(QScreen* screen, const QRegion& shown);
    const QRegion& shown() const { return shown_; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void BackInPlace();

    QPointer<QScreen> screen_;
    QRegion shown_;
    QTimer back_; // a moment after a move or resize, when the window manager is done
};

// Covers every monitor but the board's own, following the monitors as they
// come, go and change size, so that the pointer finds no other program.
class MonitorCovers : public QObject
{
    Q_OBJECT
public:
    explicit MonitorCovers(QWidget* board);
    ~MonitorCovers() override;

    int count() const { return int(covers_.size()); }

private:
    void Update();

    QWidget* board_;
    ScreenChanges* changes_;
    std::map<QScreen*, std::unique_ptr<MonitorCover>> covers_;
};
