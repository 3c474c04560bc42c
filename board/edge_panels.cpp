// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/edge_panels.h"

#include "board/layout_scale.h"
#include "board/panel.h"

// Sizes and places three panels through pointers that start out null, so Attach must come first. A
// panel's width or height is the only record of its being open: Open and CloseAllBut set it
// through SetWidth or SetHeight, and IsOpen compares it with ClosedSize. Align keeps those sizes
// and works out the rest from the parent's size.
void EdgePanels::Attach(Panel* numbers, Panel* colours, Panel* top)
{
    numbers_ = numbers;
    colours_ = colours;
    top_ = top;
}

void EdgePanels::Open(Panel* edge, const LayoutScale& layout)
{
    if (edge == top_)
        SetHeight(top_, layout(OpenTopHeight));
    else
        SetWidth(edge, layout(OpenSideWidth));
}

void EdgePanels::CloseAllBut(const std::function<bool(const Panel*)>& heldOpen)
{
    for (Panel* side : {colours_, numbers_}) {
        if (!heldOpen(side))
            SetWidth(side, ClosedSize);
    }
    if (!heldOpen(top_))
        SetHeight(top_, ClosedSize);
}

bool EdgePanels::IsOpen(const Panel* edge) const
{
    return edge == top_ ? edge->height() != ClosedSize : edge->width() != ClosedSize;
}

void EdgePanels::Align()
{
    const QSize window = top_->parentWidget()->size();
    top_->setGeometry(0, 0, window.width(), top_->height());
    numbers_->setGeometry(0, 0, numbers_->width(), window.height());
    colours_->setGeometry(window.width() - colours_->width(), 0, colours_->width(),
                          window.height());
}

void EdgePanels::Refit(const LayoutScale& layout)
{
    // Only sizes change here; the colours panel's left edge follows at the next Align.
    for (Panel* side : {numbers_, colours_}) {
        if (IsOpen(side))
            side->resize(layout(OpenSideWidth), side->height());
    }
    if (IsOpen(top_))
        top_->resize(top_->width(), layout(OpenTopHeight));
}

void EdgePanels::SetWidth(Panel* side, int width)
{
    if (side->width() == width)
        return;
    side->resize(width, side->height());
    // The colours panel must move as it widens: from 2 to 100 in a window 1000 wide, its left edge
    // goes from 998 to 900.
    Align();
}

void EdgePanels::SetHeight(Panel* top, int height)
{
    if (top->height() == height)
        return;
    top->resize(top->width(), height);
}
