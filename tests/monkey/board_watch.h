// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <set>

class TForm1;
class QWidget;

// Watches what Qt actually hands to the board's widgets and keeps what the
// toddler asked for: the last count (a digit key reaching the board, a click
// on a number button, or a click on "back to the start"), and per event
// whether the shapes were asked back to their places or the window to close.
class BoardWatch : public QObject
{
public:
    explicit BoardWatch(TForm1& board);
    ~BoardWatch() override;

    int askedCount() const { return asked_; }
    bool arrangeAsked() const { return arrange_; }
    bool closeAsked() const { return close_; }
    void newEvent() { arrange_ = close_ = false; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void onKey(QObject* receiver, QEvent* event);
    void onMouse(QObject* receiver, QEvent* event);
    int countOf(const QWidget* button) const;

    TForm1& board_;
    int asked_ = 10;
    bool arrange_ = false;
    bool close_ = false;
    std::set<const QObject*> leftDown_; // buttons a left press is on
};
