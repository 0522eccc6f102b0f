// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/StationDrawing.h"

#include "design/Outline.h"

#include <cmath>
#include <functional>

namespace {

std::vector<TPoint> ChainPoints(const CurveChain& curve, const std::function<TPoint(QPointF)>& place)
{
    std::vector<TPoint> points{place(curve.segment(0).p0)};
    for (const Cubic& c : curve.segments())
        for (const QPointF& p : {c.p1, c.p2, c.p3})
            points.push_back(place(p));
    return points;
}

} // namespace

double StationDrawing::ScaleFor(const CurveChain& curve)
{
    const CurveExtent& box = curve.extent();
    const double halfWidth = std::max(box.top, -box.bottom);
    const double fitting = std::max(box.width() / FitLength, halfWidth / FitHalfWidth);
    // A hair below a tenth is that tenth: 2.4 must not become 2.5.
    return std::max(0.1, std::ceil(fitting * 10 - 1e-9) / 10);
}

QString StationDrawing::ScaleText(double mmPerPixel)
{
    return QStringLiteral("Drawn at 1:%1 — readouts measured at that scale").arg(mmPerPixel, 0, 'f', 1);
}

TPoint StationDrawing::MainPoint(QPointF mm, double mmPerPixel)
{
    return {Left + RoundHalfEven(mm.x() / mmPerPixel), CentreLine - RoundHalfEven(mm.y() / mmPerPixel)};
}

std::vector<TPoint> StationDrawing::MainPoints(const CurveChain& curve, double mmPerPixel)
{
    return ChainPoints(curve, [&](QPointF p) { return MainPoint(p, mmPerPixel); });
}

// As ScaleOutline takes the main window's drawing to the zoom window: 200 mm
// of its width and 400 mm of its height for its client size, at 2 mm a
// main-window pixel, the left end at 0 less the pan, lowered by 60.
TPoint StationDrawing::ZoomPoint(QPointF mm, double mmPerPixel, int clientWidth, int clientHeight, int32_t zoomPan)
{
    const double sx = 2.0 * clientWidth / 200;
    const double sy = 2.0 * clientHeight / 400;
    const int32_t pan = RoundHalfEven(int32_t(clientWidth * zoomPan) / 100.0);
    return {RoundHalfEven(mm.x() / mmPerPixel * sx) - pan,
            RoundHalfEven((CentreLine - 50 - mm.y() / mmPerPixel) * sy) + 60};
}

std::vector<TPoint> StationDrawing::ZoomPoints(const CurveChain& curve, double mmPerPixel, int clientWidth,
                                               int clientHeight, int32_t zoomPan)
{
    return ChainPoints(curve, [&](QPointF p) { return ZoomPoint(p, mmPerPixel, clientWidth, clientHeight, zoomPan); });
}
