// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/board_types.h"

#include <QPointF>
#include <QWidget>
#include <optional>
#include <vector>

// A flat panel with a one-pixel raised edge and an optional caption centred on
// one line: the board's edge strips, number buttons, swatches and big buttons.
class Panel : public QWidget
{
    Q_OBJECT
public:
    explicit Panel(QWidget* parent);

    TColor color() const { return color_; }
    void setColor(TColor color);

    // The caption as the Big5 text it was given, and as shown.
    const Text& caption() const { return caption_; }
    QString captionText() const { return captionText_; }
    void setCaption(const Text& caption);

    // Stacks `child` in this panel's top-aligned column: the column keeps its
    // children in order of their tops, each as wide as the inside of the edge
    // and as high as it is, the first right below the top edge line.
    void alignTop(QWidget* child);

    // Inside of the raised edge.
    QRect innerRect() const { return rect().adjusted(1, 1, -1, -1); }

    static constexpr TColor EdgeLight = 0x00FFFFFF;
    static constexpr TColor EdgeDark = 0x00A0A0A0;

signals:
    // A left press and a left release on this panel.
    void clicked();
    // The pointer moved over this panel, or anywhere while a press on it holds.
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void layOutTopColumn();
    void noteLeftPress(const QMouseEvent& event);
    // Whether the press Qt has just reported as a double click followed a left
    // press on this panel. Qt pairs two quick presses a few pixels apart even
    // when they land on different widgets, as on the border between two panels.
    bool followsOwnPress() const;

    struct Press {
        quint64 time = 0;
        QPointF at; // global
    };

    TColor color_ = 0x00F0F0F0;
    Text caption_;
    QString captionText_;
    bool leftPressed_ = false;
    std::optional<Press> lastLeftPress_;
    std::optional<Press> leftPressBefore_;
    std::vector<QWidget*> topColumn_;
};
