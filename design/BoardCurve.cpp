// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/BoardCurve.h"

namespace {

// Shifts the 13 outline points to the left corner and the centre line, scales them to millimetres
// and cuts them into the four cubics that CurveChain is built from.
std::array<QPointF, 13> inMillimetres(const Outline& outlinePoints)
{
    std::array<QPointF, 13> points;
    const TPoint& leftCorner = outlinePoints[0];
    // With the corners at Y 240 and 100 the centre is 170, and Y 100 becomes +140 mm.
    const double centreY = (outlinePoints[3].Y + outlinePoints[6].Y) / 2.0; // the nose's corners
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = QPointF((outlinePoints[i].X - leftCorner.X) * BoardCurve::MmPerUnit,
                            (centreY - outlinePoints[i].Y) * BoardCurve::MmPerUnit); // the window's y grows downwards
    return points;
}

std::vector<Cubic> segmentsOf(const std::array<QPointF, 13>& p)
{
    std::vector<Cubic> segments;
    // Neighbours share a point: segment 1 takes points 3 to 6, segment 2 starts again at 6.
    for (int i = 0; i < BoardCurve::Segments; ++i)
        segments.push_back({p[3 * i], p[3 * i + 1], p[3 * i + 2], p[3 * i + 3]});
    return segments;
}

} // namespace

BoardCurve::BoardCurve(const Outline& outlinePoints) : BoardCurve(inMillimetres(outlinePoints)) {}

BoardCurve::BoardCurve(const std::array<QPointF, 13>& points)
    : CurveChain(segmentsOf(points), ChainParts{1, 2, 3}), points_(points)
{
}
