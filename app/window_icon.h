// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QObject>
#include <QWidget>
#include <thread>
#include <vector>

// Gives the application its window icon once `window` is on the screen with
// its first frame. Decoding the icon images costs more than the rest of the
// board's start-up, so it runs on a thread of its own; only the finished
// images are handed to the window, and nobody sees the icon before the board
// anyway.
class WindowIconAfterFirstFrame : public QObject
{
    Q_OBJECT
public:
    explicit WindowIconAfterFirstFrame(QWidget* window);
    ~WindowIconAfterFirstFrame() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartDecoding();
    void Apply(const std::vector<QImage>& images);

    QWidget* window_;

    std::thread decoder_;
};
