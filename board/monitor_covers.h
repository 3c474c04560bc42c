// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QWidget>
#include <map>
#include <memory>

class QScreen;
class ScreenChanges;

// A plain window over one monitor, in the board's colour; clicks on it do nothing.
class MonitorCover : public QWidget
{
    Q_OBJECT
public:
    MonitorCover(QScreen* screen, const QColor& color);

    void Cover(QScreen* screen);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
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
