// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/CurveChain.h"

#include <algorithm>
#include <cmath>

double Section::halfWidth() const
{
    return std::max(std::abs(lowest), std::abs(highest));
}

CurveChain::CurveChain(std::vector<Cubic> segments, ChainParts parts) : segments_(std::move(segments)), parts_(parts)
{
    // Each segment reaches farthest at its ends or where a coordinate turns.
    const QPointF start = segments_.front().p0;
    extent_ = {start.x(), start.x(), start.y(), start.y()};
    for (const Cubic& s : segments_) {
        const auto [left, right] = s.x().range();
        const auto [bottom, top] = s.y().range();
        extent_.left = std::min(extent_.left, left);
        extent_.right = std::max(extent_.right, right);
        extent_.bottom = std::min(extent_.bottom, bottom);
        extent_.top = std::max(extent_.top, top);
    }
}

Section CurveChain::sectionAt(double station) const
{
    if (!(station >= 0 && station <= length()))
        return {};
    // The ends of the extent are taken as they are, so that a station at
    // either end meets the curve exactly where the extent was found.
    const double x = station >= length() ? extent_.right : std::min(extent_.left + station, extent_.right);
    double lowest = INFINITY, highest = -INFINITY;
    for (const Cubic& cubic : segments_) {
        const Bernstein bx = cubic.x(), by = cubic.y();
        if (bx.constant()) {
            if (bx.b0 == x) {
                const auto [bottom, top] = by.range();
                lowest = std::min(lowest, bottom);
                highest = std::max(highest, top);
            }
            continue;
        }
        for (double t : bx.solve(x)) {
            const double y = by.at(t);
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    }
    if (lowest > highest)
        return {};
    return {lowest, highest};
}
