// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/NearestSliders.h"

#include "design/BoardCurve.h"
#include "design/OutlineCheck.h"
#include "design/StationOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace {

// The half-widths are compared at every 1/Fractions of the length, each
// cubic taken as a polyline of PointsPerSegment chords: on a board a chord
// lies well under a millimetre from its curve.
constexpr int Fractions = 64;
constexpr int PointsPerSegment = 32;
using Profile = std::array<double, Fractions + 1>;

// The half-width of a closed chain (centre line on y = 0) at each fraction
// of its length, and the length.
struct Shape {
    Profile halfWidths{};
    double length = 0;
};

Shape shapeOf(std::span<const Cubic> segments)
{
    std::vector<QPointF> points;
    points.reserve(segments.size() * PointsPerSegment + 1);
    for (const Cubic& c : segments)
        for (int i = 0; i < PointsPerSegment; ++i)
            points.push_back(c.at(double(i) / PointsPerSegment));
    points.push_back(points.front());
    double left = INFINITY, right = -INFINITY;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
    }
    Shape shape;
    shape.length = right - left;
    if (shape.length <= 0)
        return shape;
    const double perFraction = Fractions / shape.length;
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1], b = points[i];
        const double ka = (a.x() - left) * perFraction, kb = (b.x() - left) * perFraction;
        const int from = std::max(0, int(std::ceil(std::min(ka, kb))));
        const int to = std::min(Fractions, int(std::floor(std::max(ka, kb))));
        for (int k = from; k <= to; ++k) {
            // Where the chord runs across the board it counts all along.
            const double y = ka == kb ? std::max(std::abs(a.y()), std::abs(b.y()))
                                      : std::abs(a.y() + (b.y() - a.y()) * (k - ka) / (kb - ka));
            shape.halfWidths[k] = std::max(shape.halfWidths[k], y);
        }
    }
    return shape;
}

// The slider outline's segments in mm, the centre line on y = 0.
std::array<Cubic, 4> sliderSegments(const Sliders& s)
{
    const Outline p = ComputeOutline(s);
    const double centre = CentreLineY(p);
    const auto mm = [&](int i) {
        return QPointF(p[i].X * BoardCurve::MmPerUnit, (centre - p[i].Y) * BoardCurve::MmPerUnit);
    };
    std::array<Cubic, 4> segments;
    for (int i = 0; i < 4; ++i)
        segments[i] = {mm(3 * i), mm(3 * i + 1), mm(3 * i + 2), mm(3 * i + 3)};
    return segments;
}

// How far the slider outline lies from the target: the largest of the
// differences, or (smoother, to get near first) the sum of their squares.
enum class Norm { Largest, Squares };
double difference(const Sliders& s, const Shape& target, Norm norm)
{
    const std::array<Cubic, 4> segments = sliderSegments(s);
    const Shape shape = shapeOf(segments);
    const double ends = std::abs(shape.length - target.length) / 2;
    double most = ends, squares = ends * ends;
    for (int k = 0; k <= Fractions; ++k) {
        const double d = std::abs(shape.halfWidths[k] - target.halfWidths[k]);
        most = std::max(most, d);
        squares += d * d;
    }
    return norm == Norm::Largest ? most : squares;
}

// The six shape sliders searched, in the order they are tried.
constexpr std::array<int, 6> Controls{1, 2, 3, 5, 6, 7};

// A move of the six sliders together: one at a time, then each two of
// them together, the same way and opposite ways (the shape's measures
// depend on several at once: the length on the corners and the ends, the
// width on the corners and the sides).
using Move = std::array<int32_t, 6>;
constexpr int MoveCount = 6 + 6 * 5;
constexpr std::array<Move, MoveCount> makeMoves()
{
    std::array<Move, MoveCount> moves{};
    int n = 0;
    for (int i = 0; i < 6; ++i)
        moves[n++][i] = 1;
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            for (int32_t sign : {1, -1}) {
                moves[n][i] = 1;
                moves[n++][j] = sign;
            }
    return moves;
}
constexpr std::array<Move, MoveCount> Moves = makeMoves();

// Sliders whose outline could be a board: corners apart and sides that do
// not cross the centre line (a full check follows for any that is better).
bool plausible(const Sliders& s)
{
    const int32_t corner = 70 + s.WidthExtra; // units from the centre line
    return corner > 0 && 4 * corner + 3 * s.SideRadius > 0;
}

bool isBoard(const Sliders& s)
{
    return plausible(s) && CheckOutline(BoardCurve(ComputeOutline(s))).isBoard();
}

std::optional<Sliders> moved(const Sliders& s, const Move& move, int32_t step)
{
    Sliders to = s;
    for (size_t i = 0; i < Controls.size(); ++i) {
        if (move[i] == 0)
            continue;
        const SliderRange range = ControlRange(Controls[i]);
        const int32_t position = ControlPosition(s, Controls[i]) + move[i] * step;
        if (position < range.minimum || position > range.maximum)
            return std::nullopt;
        to = WithControl(to, Controls[i], position);
    }
    return to;
}

int32_t clamped(double v, int control)
{
    const SliderRange range = ControlRange(control);
    return std::clamp(int32_t(std::lround(v)), range.minimum, range.maximum);
}

// A first guess from the target's figures, in design units (2 mm): the
// corners as far apart as the board is 1/16 of its length from the ends,
// the sides bowed out to its widest, and its length.
Sliders estimate(const Shape& target)
{
    constexpr int NearEnd = Fractions / 16;
    const double corner = (target.halfWidths[NearEnd] + target.halfWidths[Fractions - NearEnd]) / 4;
    const double widest = *std::max_element(target.halfWidths.begin(), target.halfWidths.end()) / 2;
    const bool roundEnds = target.halfWidths.front() + target.halfWidths.back() < corner;
    Sliders s;
    s.WidthExtra = clamped(corner - 70, 7);
    s.SideRadius = clamped((widest - (70 + s.WidthExtra)) / 0.75, 2);
    s.EndRadius = roundEnds ? 20 : 0;
    s.LengthExtra = clamped(target.length / 2 - 500 - 1.5 * std::max(0, s.EndRadius), 3);
    return s;
}

// The search: each move in turn, both ways, taken while it brings the
// outline nearer, with steps halved from 64 to 1.
Sliders searched(Sliders best, const Shape& target, Norm norm)
{
    double least = difference(best, target, norm);
    for (int32_t step = 64; step >= 1; step /= 2) {
        for (bool better = true; better;) {
            better = false;
            for (const Move& move : Moves) {
                for (int32_t sign : {1, -1}) {
                    const std::optional<Sliders> next = moved(best, move, sign * step);
                    if (!next || !plausible(*next))
                        continue;
                    const double d = difference(*next, target, norm);
                    if (d < least && isBoard(*next)) {
                        best = *next;
                        least = d;
                        better = true;
                    }
                }
            }
        }
    }
    return best;
}

} // namespace

SliderReach ReachOf(const StationDesign& design)
{
    const StationResult made = StationOutline::make(design);
    if (!made)
        return {};
    const CurveExtent& extent = made.outline->curve().extent();
    const double scale = std::clamp(extent.width(), SliderReach::ShortestMm, SliderReach::LongestMm) / extent.width();
    return {extent.width() * scale, std::min(extent.height() * scale, SliderReach::WidestMm)};
}

Sliders WithStations(const Sliders& shown, const StationDesign& design)
{
    Sliders result = shown;
    result.Stations = design;
    const StationResult made = StationOutline::make(design);
    if (!made)
        return result;
    const std::vector<Cubic>& segments = made.outline->curve().segments();
    Shape target = shapeOf(segments);
    const CurveExtent& extent = made.outline->curve().extent();
    const SliderReach reach = ReachOf(design);
    for (double& h : target.halfWidths)
        h *= reach.width / extent.height();
    target.length *= reach.length / extent.width();

    Sliders best = estimate(target);
    // The estimate may be no board (sides bowed across); the plainest
    // outline of that length and width is.
    if (!isBoard(best))
        best.SideBezier = 0, best.EndBezier = 0, best.SideRadius = std::max(best.SideRadius, 0);
    for (Norm norm : {Norm::Squares, Norm::Largest})
        best = searched(best, target, norm);
    for (int control : Controls)
        result = WithControl(result, control, ControlPosition(best, control));
    result.Tail = {};
    return result;
}
