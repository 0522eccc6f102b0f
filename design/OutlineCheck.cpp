// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/OutlineCheck.h"

#include <algorithm>
#include <cmath>

namespace {

// A loop or flap shorter than this along the curve is left alone: no
// point of it lies farther than half of it, HookToleranceMm, from where
// the outline meets itself, as a hook shorter than that is left alone.
constexpr double ShortestLoopMm = 2 * HookToleranceMm;

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// The distance between the segments a0-a1 and b0-b1.
double distanceBetweenSegments(QPointF a0, QPointF a1, QPointF b0, QPointF b1)
{
    const double d0 = cross(a1 - a0, b0 - a0), d1 = cross(a1 - a0, b1 - a0);
    const double d2 = cross(b1 - b0, a0 - b0), d3 = cross(b1 - b0, a1 - b0);
    if (((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) && ((d2 < 0 && d3 > 0) || (d2 > 0 && d3 < 0)))
        return 0;
    return std::min({DistanceToSegment(a0, b0, b1), DistanceToSegment(a1, b0, b1), DistanceToSegment(b0, a0, a1),
                     DistanceToSegment(b1, a0, a1)});
}

// The length of a cubic, or anything above `limit` once it is sure to be
// longer. It lies between the chord and the control polygon, and halving
// closes the two in on it, here to a micrometre.
constexpr double LengthTolerance = 1e-3;
double lengthUpTo(const Cubic& c, double limit, int depth = 0)
{
    const double chord = distance(c.p0, c.p3);
    if (chord > limit)
        return chord;
    const double polygon = distance(c.p0, c.p1) + distance(c.p1, c.p2) + distance(c.p2, c.p3);
    if (polygon - chord <= LengthTolerance || depth == 30)
        return (chord + polygon) / 2;
    const auto [first, second] = c.halves();
    const double head = lengthUpTo(first, limit, depth + 1);
    return head > limit ? head : head + lengthUpTo(second, limit - head, depth + 1);
}

// A piece of one segment, from t0 to t1, in the box of its control
// points, which holds it, and within `flatness` of its chord.
struct Piece {
    Cubic cubic;
    int segment = 0;
    double t0 = 0, t1 = 1;
    double left = 0, right = 0, bottom = 0, top = 0;
    double flatness = 0;

    Piece(const Cubic& c, int segment, double t0, double t1) : cubic(c), segment(segment), t0(t0), t1(t1)
    {
        left = std::min({c.p0.x(), c.p1.x(), c.p2.x(), c.p3.x()});
        right = std::max({c.p0.x(), c.p1.x(), c.p2.x(), c.p3.x()});
        bottom = std::min({c.p0.y(), c.p1.y(), c.p2.y(), c.p3.y()});
        top = std::max({c.p0.y(), c.p1.y(), c.p2.y(), c.p3.y()});
        flatness = c.flatness();
    }
    double size() const { return std::max(right - left, top - bottom); }
    std::pair<Piece, Piece> halves() const
    {
        const auto [first, second] = cubic.halves();
        const double mid = (t0 + t1) / 2;
        return {Piece(first, segment, t0, mid), Piece(second, segment, mid, t1)};
    }
};

// Finds whether the closed curve meets itself by halving pieces that may
// meet until both are smaller than `touch_`. Pieces that lie within
// ShortestLoopMm of each other along the curve are not looked at: a curve
// always meets itself where one piece hands over to the next.
class CrossingSearch {
public:
    CrossingSearch(const CurveChain& curve, double touch) : curve_(curve), touch_(touch) {}

    bool run() const
    {
        const int count = curve_.segmentCount();
        for (int i = 0; i < count; ++i) {
            const Piece a(curve_.segment(i), i, 0, 1);
            if (meetsItself(a, 0))
                return true;
            for (int j = i + 1; j < count; ++j) {
                if (meet(a, Piece(curve_.segment(j), j, 0, 1), 0))
                    return true;
            }
        }
        return false;
    }

private:
    // Beyond any depth that halving reaches before pieces are `touch_` small.
    static constexpr int MaxDepth = 200;

    // Whether the run of the curve from the start of `from` onwards to the
    // end of `to`, two pieces apart, is no longer than ShortestLoopMm.
    bool shortRun(const Piece& from, const Piece& to) const
    {
        double left = ShortestLoopMm;
        const auto take = [&](int segment, double t0, double t1) {
            left -= lengthUpTo(curve_.segment(segment).part(t0, t1), left);
            return left >= 0;
        };
        if (from.segment == to.segment && to.t0 >= from.t1)
            return take(from.segment, from.t0, to.t1);
        // Onwards past the end of the segment, round to `to`'s segment.
        if (!take(from.segment, from.t0, 1))
            return false;
        const int count = curve_.segmentCount();
        for (int s = (from.segment + 1) % count; s != to.segment; s = (s + 1) % count) {
            if (!take(s, 0, 1))
                return false;
        }
        return take(to.segment, 0, to.t1);
    }
    // Both pieces lie on a run of the curve no longer than ShortestLoopMm.
    bool nearAlong(const Piece& a, const Piece& b) const
    {
        // A piece's box is no larger than its length.
        if (a.size() > ShortestLoopMm || b.size() > ShortestLoopMm)
            return false;
        return shortRun(a, b) || shortRun(b, a);
    }

    bool meet(const Piece& a, const Piece& b, int depth) const
    {
        if (a.left > b.right + touch_ || b.left > a.right + touch_ || a.bottom > b.top + touch_ ||
            b.bottom > a.top + touch_)
            return false;
        if (nearAlong(a, b))
            return false;
        // Boxes of slanting pieces overlap long before the pieces do.
        if (distanceBetweenSegments(a.cubic.p0, a.cubic.p3, b.cubic.p0, b.cubic.p3) > a.flatness + b.flatness + touch_)
            return false;
        if ((a.size() <= touch_ && b.size() <= touch_) || depth == MaxDepth)
            return true;
        const bool halveA = a.size() >= b.size();
        const auto [first, second] = (halveA ? a : b).halves();
        const Piece& other = halveA ? b : a;
        return meet(first, other, depth + 1) || meet(second, other, depth + 1);
    }

    bool meetsItself(const Piece& p, int depth) const
    {
        // A coordinate that only grows (or only shrinks) never comes back,
        // and a short piece has no room for a loop that counts.
        if (p.cubic.x().monotonic() || p.cubic.y().monotonic() ||
            lengthUpTo(p.cubic, ShortestLoopMm) <= ShortestLoopMm || depth == MaxDepth)
            return false;
        const auto [first, second] = p.halves();
        return meet(first, second, depth + 1) || meetsItself(first, depth + 1) || meetsItself(second, depth + 1);
    }

    const CurveChain& curve_;
    double touch_;
};

bool crossesItself(const CurveChain& curve)
{
    // Within a billionth of the board's size counts as meeting: a
    // micrometre on a board of 2 m, far above a double's rounding.
    const CurveExtent& box = curve.extent();
    const double touch = 1e-9 * std::max({box.width(), box.height(), 1.0});
    return CrossingSearch(curve, touch).run();
}

// How far the long side made of the segments [first, last) runs past the
// corners at its two ends, along the board: the left corners are on the
// left.
double hookOf(const CurveChain& curve, std::pair<int, int> side)
{
    const auto [first, last] = side;
    if (first >= last)
        return 0;
    double least = INFINITY, greatest = -INFINITY;
    for (int i = first; i < last; ++i) {
        const auto [left, right] = curve.segment(i).x().range();
        least = std::min(least, left);
        greatest = std::max(greatest, right);
    }
    const double start = curve.segment(first).p0.x(), end = curve.segment(last - 1).p3.x();
    const double leftCorner = std::min(start, end);
    const double rightCorner = std::max(start, end);
    return std::max({0.0, leftCorner - least, greatest - rightCorner});
}

} // namespace

OutlineCheck CheckOutline(const CurveChain& curve)
{
    OutlineCheck check;
    check.crossesItself = crossesItself(curve);
    check.insideOut = curve.leftCornerWidth() < 0 || curve.rightCornerWidth() < 0;
    check.hookMm = std::max(hookOf(curve, curve.lowerSide()), hookOf(curve, curve.upperSide()));
    return check;
}

QStringList DescribeFaults(const OutlineCheck& check, Units units)
{
    QStringList words;
    if (check.crossesItself)
        words << QStringLiteral("The outline crosses or runs back over itself.");
    if (check.insideOut)
        words << QStringLiteral("The corner width is below zero: the long sides have changed places.");
    if (check.hooked())
        words << QStringLiteral("The long sides run %1 past the ends: a hook at the corners.")
                     .arg(FormatWidth(check.hookMm, units));
    return words;
}
