// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class LayoutScale;
class Panel;

// The board's three edge panels: the numbers at the left, the colours at the
// right, the top strip. Each is a thin line until the mouse touches it, then
// opens to its size in the layout; they close once the mouse is back on the
// board, but for one a finger still holds open.
class EdgePanels
{
public:
    static constexpr int ClosedSize = 2;
    // In the layout's design lengths.
    static constexpr int OpenSideWidth = 100;
    static constexpr int OpenTopHeight = 90;

    void Attach(Panel* numbers, Panel* colours, Panel* top);

    void Open(Panel* edge, const LayoutScale& layout);
    void CloseAllBut(const std::function<bool(const Panel*)>& heldOpen);
    bool IsOpen(const Panel* edge) const;

    // The top strip as wide as the window, the side panels as high as it,
    // the colours against its right edge.
    void Align();
    // An open panel stays open, at its size in `layout`.
    void Refit(const LayoutScale& layout);

private:
    void SetWidth(Panel* side, int width);
    void SetHeight(Panel* top, int height);

    Panel* numbers_ = nullptr;
    Panel* colours_ = nullptr;
    Panel* top_ = nullptr;
};
