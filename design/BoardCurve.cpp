// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/BoardCurve.h"

#include <algorithm>
#include <cmath>

double Section::halfWidth() const
{
    return std::max(std::abs(lowest), std::abs(highest));
}

BoardCurve::BoardCurve(const Outline& outlinePoints)
{
    const TPoint& leftCorner = outlinePoints[0];
    const double centreY = (outlinePoints[3].Y + outlinePoints[6].Y) / 2.0; // the nose's corners
    for (size_t i = 0; i < points_.size(); ++i)
        points_[i] = QPointF((outlinePoints[i].X - leftCorner.X) * MmPerUnit,
                             (centreY - outlinePoints[i].Y) * MmPerUnit); // the window's y grows downwards

    // Each segment reaches farthest at its ends or where a coordinate turns.
    extent_ = {points_[0].x(), points_[0].x(), points_[0].y(), points_[0].y()};
    for (int i = 0; i < Segments; ++i) {
        const auto [left, right] = segment(i).x().range();
        const auto [bottom, top] = segment(i).y().range();
        extent_.left = std::min(extent_.left, left);
        extent_.right = std::max(extent_.right, right);
        extent_.bottom = std::min(extent_.bottom, bottom);
        extent_.top = std::max(extent_.top, top);
    }
}

Section BoardCurve::sectionAt(double station) const
{
    if (!(station >= 0 && station <= length()))
        return {};
    // The ends of the extent are taken as they are, so that a station at
    // either end meets the curve exactly where the extent was found.
    const double x = station >= length() ? extent_.right : std::min(extent_.left + station, extent_.right);
    double lowest = INFINITY, highest = -INFINITY;
    for (int i = 0; i < Segments; ++i) {
        const Cubic cubic = segment(i);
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
