// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rail's half-width sampled along a board, and what a shaper looks for
// in it: where it rises and falls, and whether it runs past the stations
// it is drawn through.
#include "design/StationOutline.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using HalfWidthAt = std::function<double(double)>;

// Every `step` mm from `from` to `to`, both included.
inline std::vector<double> SampledHalfWidths(const HalfWidthAt& halfWidthAt, double from, double to, double step)
{
    std::vector<double> widths;
    const int n = int(std::ceil((to - from) / step));
    for (int i = 0; i <= n; ++i)
        widths.push_back(halfWidthAt(std::min(to, from + i * step)));
    return widths;
}

// How often the sampled half-width turns: its widest places (from rising
// to falling, a flat stretch between them counting once) and its narrowest
// between them. A board that rises and falls once has one widest and no
// narrowest; one whose sides bow in, two and one.
struct Turns {
    int widest = 0, narrowest = 0;
};
inline Turns TurnsOf(const std::vector<double>& widths)
{
    // Steps within this are flat: far below a drawing, above rounding.
    constexpr double Flat = 1e-9;
    Turns turns;
    int direction = 0;
    for (size_t i = 1; i < widths.size(); ++i) {
        const double step = widths[i] - widths[i - 1];
        const int now = step > Flat ? 1 : step < -Flat ? -1 : 0;
        if (now == 0 || now == direction)
            continue;
        if (direction >= 0 && now == -1)
            ++turns.widest; // falling from the start: the start is widest
        if (direction == -1)
            ++turns.narrowest;
        direction = now;
    }
    if (direction == 1)
        ++turns.widest; // still rising at the end
    return turns;
}

// The farthest the half-width runs beyond the range of the two stations it
// lies between, sampled every `step` mm: 0 where it keeps between them.
inline double Overshoot(const HalfWidthAt& halfWidthAt, const std::vector<Station>& stations, double step)
{
    double most = 0;
    for (size_t i = 1; i < stations.size(); ++i) {
        const Station& a = stations[i - 1];
        const Station& b = stations[i];
        const double low = std::min(a.halfWidth, b.halfWidth), high = std::max(a.halfWidth, b.halfWidth);
        for (double w : SampledHalfWidths(halfWidthAt, a.at, b.at, step))
            most = std::max({most, w - high, low - w});
    }
    return most;
}
