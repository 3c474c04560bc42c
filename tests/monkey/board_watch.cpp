// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board_watch.h"

#include "board/board_form.h"
#include "board/panel.h"
#include "key_table.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

// Filters the events of the whole application and notes what the board's widgets were asked for,
// without swallowing anything. onKey() reads strokes that arrive at the board, and onMouse() pairs
// presses with releases on the count buttons. The last count stays until a new one is asked for,
// while the arrange and close flags pile up until newEvent(), which must therefore be called ahead
// of each event.
BoardWatch::BoardWatch(TForm1& board) : board_(board)
{
    qApp->installEventFilter(this);
}

BoardWatch::~BoardWatch()
{
    qApp->removeEventFilter(this);
}

bool BoardWatch::eventFilter(QObject* receiver, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        onKey(receiver, event);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        onMouse(receiver, event);
        break;
    default:
        break;
    }
    return false;
}

void BoardWatch::onKey(QObject* receiver, QEvent* event)
{
    // One key press can pass through this filter several times, for the window object, the focus
    // widget and its parents. Only its arrival at the board counts.
    if (receiver != &board_)
        return;
    const auto* key = static_cast<QKeyEvent*>(event);
    const KeyStroke stroke{key->key(), key->nativeScanCode(), key->modifiers()};
    if (const auto n = AskedCount(stroke))
        asked_ = *n;
    arrange_ = arrange_ || IsArrangeStroke(stroke);
    close_ = close_ || IsCloseStroke(stroke);
}

int BoardWatch::countOf(const QWidget* button) const
{
    if (button == board_.Controls().BtnInitialize)
        return 10;
    const auto& numbers = board_.Controls().NumberPanels;
    const auto it = std::find(numbers.begin(), numbers.end(), button);
    // Zero means that the widget is no count button; the third number panel gives 2 + 1 = 3.
    return it == numbers.end() ? 0 : int(it - numbers.begin()) + 1;
}

// A click is a left press and a left release on the same button, the release
// inside it; the second press of a double click starts none.
void BoardWatch::onMouse(QObject* receiver, QEvent* event)
{
    const auto* widget = qobject_cast<QWidget*>(receiver);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!widget || mouse->button() != Qt::LeftButton || countOf(widget) == 0)
        return;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        leftDown_.insert(widget);
        break;
    case QEvent::MouseButtonDblClick:
        leftDown_.erase(widget);
        break;
    default:
        // Qt sends the release to the widget that was pressed even if the pointer has left it,
        // hence the test of the position.
        if (leftDown_.erase(widget) && widget->rect().contains(mouse->position().toPoint())) {
            asked_ = countOf(widget);
            arrange_ = arrange_ || widget == board_.Controls().BtnInitialize;
        }
        break;
    }
}
