// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/SliderStations.h"

#include "design/BoardCurve.h"
#include "design/Measurements.h"
#include "design/OutlineCheck.h"

#include <algorithm>
#include <cmath>

namespace {

// The sides are compared every this far along the board when the next
// station is placed; a station goes no nearer than this to another.
constexpr double CompareStepMm = 1.0;
// Close enough: no further station is placed once the sides agree to this.
constexpr double CloseEnoughMm = 0.2;
// Points taken along each segment to find how far the outlines lie apart:
// at most a few micrometres between them on a board.
constexpr int PointsPerSegment = 256;

// How an end of the slider outline, the cubic from `corner` towards
// `control` (the control point next to the corner), bows.
EndBow bowOf(QPointF corner, QPointF control, double width, double outwards)
{
    return {outwards * (control.x() - corner.x()) * 3 / 4, std::abs(control.y()) - width / 6};
}

std::vector<QPointF> pointsAlong(const CurveChain& curve, double shift)
{
    std::vector<QPointF> points;
    for (const Cubic& c : curve.segments()) {
        for (int i = 0; i < PointsPerSegment; ++i)
            points.push_back(c.at(double(i) / PointsPerSegment) + QPointF(shift, 0));
    }
    return points;
}

// The edges of a closed polygon sorted into bands across the board, so
// that the nearest edge to a point is looked for in the bands near it.
class Edges {
public:
    explicit Edges(const std::vector<QPointF>& polygon) : polygon_(polygon)
    {
        for (const QPointF& p : polygon)
            left_ = std::min(left_, p.x());
        for (size_t i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            const int from = band(std::min(a.x(), b.x())), to = band(std::max(a.x(), b.x()));
            if (int(bands_.size()) <= to)
                bands_.resize(to + 1);
            for (int k = from; k <= to; ++k)
                bands_[k].push_back(int(i));
        }
    }
    // The distance from p to the polygon: bands farther away than the
    // nearest edge found so far hold no nearer one.
    double distance(QPointF p) const
    {
        const int home = band(p.x());
        double nearest = INFINITY;
        for (int ring = 0; ring < int(bands_.size()) + std::abs(home); ++ring) {
            if ((ring - 1) * BandMm > nearest)
                break;
            const int sides = ring == 0 ? 1 : 2;
            for (int side = 0; side < sides; ++side) {
                const int k = side == 0 ? home - ring : home + ring;
                if (k < 0 || k >= int(bands_.size()))
                    continue;
                for (int i : bands_[k])
                    nearest = std::min(nearest, DistanceToSegment(p, polygon_[i], polygon_[(i + 1) % polygon_.size()]));
            }
        }
        return nearest;
    }

private:
    static constexpr double BandMm = 10;
    int band(double x) const { return int(std::floor((x - left_) / BandMm)); }

    const std::vector<QPointF>& polygon_;
    double left_ = INFINITY;
    std::vector<std::vector<int>> bands_;
};

// The point of `a` farthest from the closed polygon `b`, and how far.
std::pair<double, QPointF> farthest(const std::vector<QPointF>& a, const std::vector<QPointF>& b)
{
    const Edges edges(b);
    double most = -1;
    QPointF where;
    for (const QPointF& p : a) {
        const double nearest = edges.distance(p);
        if (nearest > most) {
            most = nearest;
            where = p;
        }
    }
    return {most, where};
}

// Where the width is least between `from` and `to`: every step, then
// closed in on by golden sections.
double narrowestBetween(const CurveChain& curve, double from, double to)
{
    double best = from;
    for (double x = from; x <= to; x += CompareStepMm) {
        if (curve.widthAt(x) < curve.widthAt(best))
            best = x;
    }
    return NarrowestWithin(curve, std::max(from, best - CompareStepMm), std::min(to, best + CompareStepMm));
}

} // namespace

SliderStations FromSliders(const Sliders& sliders, int maxStations)
{
    const BoardCurve slider(ComputeOutline(sliders));
    if (!CheckOutline(slider).isBoard())
        return {{std::nullopt, QStringLiteral("The slider outline is no board: it cannot be drawn through stations.")}};
    const Measurements m = Measure(slider);
    const std::array<QPointF, 13>& p = slider.points();
    // Along the board from the left end of the extent, as the stations are.
    const double shift = -slider.extent().left;

    StationDesign design;
    design.length = m.length;
    design.tail.kind = TailKind::Square;
    design.tail.width = m.leftCornerWidth;
    design.tail.across = bowOf(p[9], p[10], m.leftCornerWidth, -1);
    design.noseWidth = m.rightCornerWidth;
    design.noseAcross = bowOf(p[3], p[4], m.rightCornerWidth, 1);
    // The lower side, y below zero, leaves the tail's corner towards p1 and
    // reaches the nose's from p2.
    const Cubic side = slider.segment(0);
    if (side.p1.x() > side.p0.x())
        design.tail.cornerTaper = (side.p0.y() - side.p1.y()) / (side.p1.x() - side.p0.x());
    if (side.p3.x() > side.p2.x())
        design.noseCornerTaper = (side.p3.y() - side.p2.y()) / (side.p3.x() - side.p2.x());

    // The sides run between the corners, clear of ends that bow in.
    const double first = p[0].x() + shift + std::max(0.0, -design.tail.across.bow) + CompareStepMm;
    const double last = p[3].x() + shift - std::max(0.0, -design.noseAcross.bow) - CompareStepMm;
    std::vector<double> at;
    const auto place = [&](double x) {
        const bool clear =
            std::none_of(at.begin(), at.end(), [&](double a) { return std::abs(a - x) < CompareStepMm; });
        if (x >= first && x <= last && clear && int(at.size()) < maxStations) {
            at.insert(std::upper_bound(at.begin(), at.end(), x), x);
            return true;
        }
        return false;
    };
    place(m.widestAt);
    if (m.waist > 0)
        place(narrowestBetween(slider, first, last));
    if (m.length >= 2 * TwelveInchesMm) {
        place(TwelveInchesMm);
        place(m.length - TwelveInchesMm);
    }

    StationResult result;
    for (;;) {
        design.stations.clear();
        for (double x : at)
            design.stations.push_back({x, slider.halfWidthAt(x)});
        result = StationOutline::make(design);
        if (!result)
            return {result};
        double worst = 0, worstAt = first;
        for (double x = first; x <= last; x += CompareStepMm) {
            const double apart = std::abs(result.outline->curve().halfWidthAt(x) - slider.halfWidthAt(x));
            if (apart > worst) {
                worst = apart;
                worstAt = x;
            }
        }
        if (worst <= CloseEnoughMm || !place(worstAt))
            break;
    }

    const std::vector<QPointF> ours = pointsAlong(result.outline->curve(), 0), theirs = pointsAlong(slider, shift);
    const auto fromSlider = farthest(theirs, ours), fromStations = farthest(ours, theirs);
    const auto& [deviation, where] = fromSlider.first >= fromStations.first ? fromSlider : fromStations;
    return {result, deviation, where};
}
