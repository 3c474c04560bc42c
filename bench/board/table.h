// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// Median, min and max of one figure over the runs of a measurement.
struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};
Spread SpreadOf(std::vector<double> values);
double Percentile(std::vector<double> values, double fraction);

// One row of the bench table: the board's figure, the floor's, and the
// ratio board/floor taken run by run (empty vectors print as "-").
struct Row {
    std::string figure;
    std::string unit;
    std::vector<double> board;
    std::vector<double> floor;
    std::string goal;
    // Whether the goal is met, judged by the caller from the medians.
    std::string met;
};

void PrintHeader();
void PrintRow(const Row& row);

std::string Format(double value);
