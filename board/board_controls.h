// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

class Panel;
class Shape;

// The board window's controls, by the names the board's code uses: the edge
// panels, what lies on them, and the play shapes. The window owns them; it
// hands them out read-only.
struct TForm1Controls {
    Panel* CPanel = nullptr; // the colours, at the right edge
    Panel* NPanel = nullptr; // the numbers, at the left edge
    Panel* SPanel = nullptr; // the top strip
    Shape* ShapeSquare = nullptr;
    Shape* ShapeRoundSquare = nullptr;
    Shape* ShapeCircle = nullptr;
    Panel* BtnInitialize = nullptr;
    Panel* BtnChangeColor = nullptr;

    std::vector<Shape*> Shapes;      // play shapes, index 0 first
    std::vector<Panel*> ColorPanels; // swatches on CPanel
    std::vector<Panel*> NumberPanels;
};
