// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Takes its own copy, so the sort leaves the caller's vector in run order. With no values, all
// three figures stay 0.
Spread SpreadOf(std::vector<double> values)
{
    Spread s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count has no middle value, so the two beside the middle are averaged: 1, 2, 4, 9
    // give (2 + 4) / 2 = 3.
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, with no interpolation: 0.99 of 50 values is 49.5, rounded up to rank 50, which
    // is index 49, the largest.
    const auto index = static_cast<size_t>(std::ceil(fraction * double(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

std::string Format(double value)
{
    char text[32];
    const double magnitude = std::fabs(value);
    // Whole numbers print without decimals at any size; the rest keep about three digits: 12.34
    // prints as 12.3 and 0.01234 as 0.0123.
    if (magnitude >= 100 || value == std::floor(value))
        std::snprintf(text, sizeof text, "%.0f", value);
    else if (magnitude >= 10)
        std::snprintf(text, sizeof text, "%.1f", value);
    else
        std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

namespace
{

std::string Cell(const std::vector<double>& values)
{
    if (values.empty())
        return "-";
    const Spread s = SpreadOf(values);
    return Format(s.median) + " (" + Format(s.min) + "–" + Format(s.max) + ")";
}

} // namespace

void PrintHeader()
{
    std::printf("| figure | unit | board median (min–max) | floor median (min–max) | "
                "ratio median (min–max) | goal | met |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
}

void PrintRow(const Row& row)
{
    std::vector<double> ratios;
    // Runs pair by index, so unequal counts leave no ratios and the cell shows a dash.
    if (row.board.size() == row.floor.size()) {
        for (size_t i = 0; i < row.board.size(); ++i) {
            // A zero floor drops that run from the ratios only; both medians still count it.
            if (row.floor[i] != 0)
                ratios.push_back(row.board[i] / row.floor[i]);
        }
    }
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", row.figure.c_str(), row.unit.c_str(),
                Cell(row.board).c_str(), Cell(row.floor).c_str(), Cell(ratios).c_str(),
                row.goal.c_str(), row.met.c_str());
    std::fflush(stdout);
}
