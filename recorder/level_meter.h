// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

// The input's loudness while recording: a bar from -60 dBFS to full scale,
// red near the top, where a voice would clip, and a mark at the loudest
// level since the recording started.
class LevelMeter : public QWidget
{
    Q_OBJECT

public:
    explicit LevelMeter(QWidget* parent = nullptr);

    void setLevel(double dbfs);
    // Starts a recording's meter: no level, no mark.
    void Reset();
    double level() const { return level_; }
    double loudest() const { return loudest_; }
    QSize sizeHint() const override { return {240, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double level_ = -120.0;
    double loudest_ = -120.0;
};
