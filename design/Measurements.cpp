// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/Measurements.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Coordinates within this of each other are the same place: far below
// what a measurement shows, far above a double's rounding on a board.
constexpr double SameMm = 1e-7;

struct Stretch {
    double from, to;
};

// The stretches of x where the outline touches the top or the bottom of
// its extent: at the ends of segments, where y turns, and along segments
// that keep to one y.
std::vector<Stretch> widestStretches(const CurveChain& curve)
{
    const CurveExtent& box = curve.extent();
    const auto outermost = [&](double y) { return y >= box.top - SameMm || y <= box.bottom + SameMm; };
    std::vector<Stretch> found;
    for (const Cubic& cubic : curve.segments()) {
        const Bernstein bx = cubic.x(), by = cubic.y();
        if (by.constant()) {
            if (outermost(by.b0)) {
                const auto [from, to] = bx.range();
                found.push_back({from, to});
            }
            continue;
        }
        // Each segment's end is the next one's start: t = 1 is seen there.
        Parameters candidates = by.turningPoints();
        candidates.add(0); // the order does not matter here
        for (double t : candidates) {
            if (outermost(by.at(t)))
                found.push_back({bx.at(t), bx.at(t)});
        }
    }
    std::sort(found.begin(), found.end(), [](const Stretch& a, const Stretch& b) { return a.from < b.from; });
    std::vector<Stretch> merged;
    for (const Stretch& s : found) {
        if (!merged.empty() && s.from <= merged.back().to + SameMm)
            merged.back().to = std::max(merged.back().to, s.to);
        else
            merged.push_back(s);
    }
    return merged;
}

double widestStation(const CurveChain& curve)
{
    const CurveExtent& box = curve.extent();
    const double middle = (box.left + box.right) / 2;
    double best = box.left, bestDistance = INFINITY;
    for (const Stretch& s : widestStretches(curve)) {
        const double centre = (s.from + s.to) / 2;
        if (std::abs(centre - middle) < bestDistance - SameMm) {
            best = centre;
            bestDistance = std::abs(centre - middle);
        }
    }
    return best - box.left;
}

// Stations this far apart see every dip in the width a shaper could
// measure (a board's waist spans hundreds of millimetres); the narrowest is
// then found between its neighbours. A millimetre's step cost 1-3 ms an
// outline, at every slider step.
constexpr double WaistStepMm = 10.0;
// A dip shallower than this is no waist: the sides run straight there.
constexpr double WaistDepthMm = 0.05;

double waist(const CurveChain& curve)
{
    const double length = curve.length();
    const int steps = std::max(2, int(std::ceil(length / WaistStepMm)));
    const auto station = [&](int i) { return length * i / steps; };
    std::vector<double> widths(steps + 1), widestBefore(steps + 1), widestAfter(steps + 1);
    for (int i = 0; i <= steps; ++i)
        widths[i] = curve.widthAt(station(i));
    for (int i = 0; i <= steps; ++i)
        widestBefore[i] = std::max(widths[i], i > 0 ? widestBefore[i - 1] : 0.0);
    for (int i = steps; i >= 0; --i)
        widestAfter[i] = std::max(widths[i], i < steps ? widestAfter[i + 1] : 0.0);
    int narrowest = -1;
    for (int i = 1; i < steps; ++i) {
        const bool dips = widths[i] < std::min(widestBefore[i], widestAfter[i]) - WaistDepthMm;
        if (dips && (narrowest < 0 || widths[i] < widths[narrowest]))
            narrowest = i;
    }
    if (narrowest < 0)
        return 0;
    // The width falls and rises again between the neighbours.
    const double least = NarrowestWithin(curve, station(narrowest - 1), station(narrowest + 1));
    return std::min(widths[narrowest], curve.widthAt(least));
}

} // namespace

Measurements Measure(const CurveChain& curve)
{
    Measurements m;
    m.length = curve.length();
    m.width = curve.extent().height();
    m.widestAt = widestStation(curve);
    if (m.length >= 2 * TwelveInchesMm) {
        m.leftWidth12In = curve.widthAt(TwelveInchesMm);
        m.rightWidth12In = curve.widthAt(m.length - TwelveInchesMm);
    }
    m.leftCornerWidth = curve.leftCornerWidth();
    m.rightCornerWidth = curve.rightCornerWidth();
    m.waist = waist(curve);
    return m;
}

double NarrowestWithin(const CurveChain& curve, double from, double to)
{
    // Golden sections close in on the least width to far below a micrometre.
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = from, b = to;
    while (b - a > 1e-6) {
        const double c = b - ratio * (b - a), d = a + ratio * (b - a);
        if (curve.widthAt(c) < curve.widthAt(d))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2;
}
