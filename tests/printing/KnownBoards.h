// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <vector>

// Designs whose true extent is worked out by hand, in the exports'
// millimetres: left corners on x = 0, centre line on y = 0, y upwards.
struct KnownBoard {
    Sliders sliders;
    double left, right, bottom, top;
    double length() const { return right - left; }
    double width() const { return top - bottom; }
};

// The sliders at their defaults: a 600 x 140 unit rectangle.
inline KnownBoard DefaultBoard()
{
    return {Sliders{}, 0, 1200, -140, 140};
}

// Every shape slider away from its default: SideBezier 50, SideRadius 40,
// LengthExtra 200, EndBezier 20, EndRadius 30, WidthExtra 10. The corners
// lie 700 units apart and 160 across; each side bows out by 3/4 of its
// control points' offset of 40 units at its middle, each end by 3/4 of 30.
inline KnownBoard EverySliderMoved()
{
    return {Sliders{50, 40, 200, 600, 20, 30, 10}, -45, 1445, -220, 220};
}

// SideBezier 500 puts the long sides' control points beyond the corners on
// the sides' own lines: relative to its corner a side runs to
// -900t + 4500t^2 - 3000t^3 units, least at t = (1 - sqrt 0.6) / 2, where it
// is 300 - 450 sqrt 0.6, so the board reaches 900 sqrt 0.6 - 600 mm past
// each end's corners.
inline KnownBoard SidesOvershootTheCorners()
{
    Sliders s;
    s.SideBezier = 500;
    return {s, 600 - 900 * std::sqrt(0.6), 600 + 900 * std::sqrt(0.6), -140, 140};
}

// The true outline of `s`, `perSegment` points along each cubic, straight
// from the Bernstein form of its control points, in the exports' mm.
inline std::vector<QPointF> TrueOutline(const Sliders& s, int perSegment = 4000)
{
    const Outline p = ComputeOutline(s);
    const auto mm = [&](const TPoint& q) { return QPointF((q.X - p[0].X) * 2.0, (130 - q.Y) * 2.0); };
    std::vector<QPointF> curve;
    for (int segment = 0; segment < 4; ++segment) {
        const QPointF p0 = mm(p[3 * segment]), p1 = mm(p[3 * segment + 1]), p2 = mm(p[3 * segment + 2]),
                      p3 = mm(p[3 * segment + 3]);
        for (int i = 0; i < perSegment; ++i) {
            const double t = double(i) / perSegment, u = 1 - t;
            curve.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
        }
    }
    return curve;
}

inline double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF gap = p - (a + t * ab);
    return std::hypot(gap.x(), gap.y());
}

// How far `p` lies from a closed polygon.
inline double DistanceToPolygon(QPointF p, const std::vector<QPointF>& polygon)
{
    double nearest = INFINITY;
    for (size_t i = 0; i < polygon.size(); ++i)
        nearest = std::min(nearest, DistanceToSegment(p, polygon[i], polygon[(i + 1) % polygon.size()]));
    return nearest;
}

// The farthest that a closed polygon and the sampled true curve (itself
// closed, its samples far closer than any tolerance tested) stray from each
// other, both ways round.
inline double Deviation(const std::vector<QPointF>& polygon, const std::vector<QPointF>& curve)
{
    double worst = 0;
    for (const QPointF& q : curve)
        worst = std::max(worst, DistanceToPolygon(q, polygon));
    for (const QPointF& v : polygon)
        worst = std::max(worst, DistanceToPolygon(v, curve));
    return worst;
}
