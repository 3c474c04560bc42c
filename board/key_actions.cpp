// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/key_actions.h"

#include "board/board_types.h"
#include "board/virtual_key.h"

#include <algorithm>
#include <array>

namespace
{

// Finds what a key does by searching a constant table whose codes Digit and F work out at compile
// time. KeyBindingFor returns a copy of the entry, and carrying out the action is left to the
// caller.
constexpr int Digit(int d)
{
    return VirtualKeys::Digit0 + d;
}
// Function keys count from 1, so F(5) is F1 + 4.
constexpr int F(int n)
{
    return VirtualKeys::F1 + n - 1;
}

// The action decides what the argument means; actions that need none hold 0. Letters are their own
// codes, in capitals only. The size must match the entries: a spare one would be all zeros and
// bind code 0, which VirtualKeyCode returns for keys it does not know, to ShowShapes.
constexpr std::array<KeyBinding, 29> KeyMap = {{
    {Digit(1), KeyAction::ShowShapes, 1},
    {Digit(2), KeyAction::ShowShapes, 2},
    {Digit(3), KeyAction::ShowShapes, 3},
    {Digit(4), KeyAction::ShowShapes, 4},
    {Digit(5), KeyAction::ShowShapes, 5},
    {Digit(6), KeyAction::ShowShapes, 6},
    {Digit(7), KeyAction::ShowShapes, 7},
    {Digit(8), KeyAction::ShowShapes, 8},
    {Digit(9), KeyAction::ShowShapes, 9},
    {Digit(0), KeyAction::ShowShapes, 10},
    {'R', KeyAction::PaintAll, 0},
    {'O', KeyAction::PaintAll, 1},
    {'Y', KeyAction::PaintAll, 2},
    {'G', KeyAction::PaintAll, 3},
    {'S', KeyAction::PaintAll, 4},
    {'B', KeyAction::PaintAll, 5},
    {'P', KeyAction::PaintAll, 6},
    {'N', KeyAction::PaintAll, 7},
    {'W', KeyAction::PaintAll, 8},
    {'A', KeyAction::PaintAll, 9},
    {'K', KeyAction::PaintAll, 10},
    {VirtualKeys::Space, KeyAction::PaintNextTurn, 0},
    {'C', KeyAction::AdvanceColors, 0},
    {F(2), KeyAction::AdvanceColors, 0},
    {'I', KeyAction::NextArrange, 0},
    {F(1), KeyAction::NextArrange, 0},
    {F(5), KeyAction::SetShapeKind, int(TShapeType::stCircle)},
    {F(6), KeyAction::SetShapeKind, int(TShapeType::stRoundSquare)},
    {F(7), KeyAction::SetShapeKind, int(TShapeType::stSquare)},
}};

} // namespace

std::optional<KeyBinding> KeyBindingFor(int key)
{
    // The first match wins, so a key listed twice would reach only its earlier entry.
    const auto binding = std::find_if(KeyMap.begin(), KeyMap.end(),
                                      [key](const KeyBinding& b) { return b.key == key; });
    if (binding == KeyMap.end())
        return std::nullopt;
    return *binding;
}
