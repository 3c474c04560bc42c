// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

// The input's loudness while recording: a bar from -60 dBFS to full scale,
// red near the top, where a voice would clip.
class LevelMeter : public QWidget
{
    Q_OBJECT

public:
    explicit LevelMeter(QWidget* parent = nullptr);

    void setLevel(double dbfs);
    double level() const { return level_; }
    QSize sizeHint() const override { return {240, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double level_ = -120.0;
};
