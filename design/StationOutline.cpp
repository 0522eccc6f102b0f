// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/StationOutline.h"

#include "design/Units.h"

#include <algorithm>
#include <cmath>

namespace {

// Where a round end's last control point lies across the board, as a share
// of the half-width it closes from: about a quarter circle's.
constexpr double RoundTipHandle = 0.6;
// The length of a rounded corner's handles, as a share of its radius: a
// quarter circle's.
constexpr double CornerHandle = 0.5523;

// A point of the half-outline with the slope dy/dx of the rail there.
struct Knot {
    double x = 0, y = 0, slope = 0;
};

double sign(double v)
{
    return (v > 0) - (v < 0);
}

// The slope at an end knot from its two intervals, h0 and d0 the one next
// to it: the three-point estimate, held back where it would overshoot.
double endSlope(double h0, double h1, double d0, double d1)
{
    const double d = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
    if (sign(d) != sign(d0))
        return 0;
    if (sign(d0) != sign(d1) && std::abs(d) > 3 * std::abs(d0))
        return 3 * d0;
    return d;
}

// The rail's slope at each knot (Fritsch and Carlson, with Fritsch and
// Butland's weighted harmonic mean): zero where the half-widths turn, and
// never more than three times the gentler neighbouring secant, which keeps
// each piece between its knots' half-widths.
void setSlopes(std::vector<Knot>& k)
{
    const int n = int(k.size());
    std::vector<double> h(n - 1), d(n - 1);
    for (int i = 0; i + 1 < n; ++i) {
        h[i] = k[i + 1].x - k[i].x;
        d[i] = (k[i + 1].y - k[i].y) / h[i];
    }
    for (int i = 1; i + 1 < n; ++i) {
        if (d[i - 1] * d[i] <= 0) {
            k[i].slope = 0;
            continue;
        }
        const double w1 = 2 * h[i] + h[i - 1], w2 = h[i] + 2 * h[i - 1];
        k[i].slope = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i]);
    }
    k[0].slope = endSlope(h[0], h[1], d[0], d[1]);
    k[n - 1].slope = endSlope(h[n - 2], h[n - 3], d[n - 2], d[n - 3]);
}

// `slope` at the end knot of the interval with secant `d`, held to what
// keeps the piece between its knots.
double heldSlope(double slope, double d)
{
    if (sign(slope) != sign(d))
        return 0;
    return std::abs(slope) > 3 * std::abs(d) ? 3 * d : slope;
}

// The cubic Hermite piece from a to b, a cubic in x: as a Bezier segment its
// inner control points lie a third of the way along at the knots' slopes.
Cubic hermite(const Knot& a, const Knot& b)
{
    const double third = (b.x - a.x) / 3;
    return {QPointF(a.x, a.y), QPointF(a.x + third, a.y + a.slope * third), QPointF(b.x - third, b.y - b.slope * third),
            QPointF(b.x, b.y)};
}

Cubic line(QPointF a, QPointF b)
{
    return {a, a + (b - a) / 3, a + 2 * (b - a) / 3, b};
}

Cubic reversed(const Cubic& c)
{
    return {c.p3, c.p2, c.p1, c.p0};
}

Cubic mirrored(const Cubic& c)
{
    const auto flip = [](QPointF p) { return QPointF(p.x(), -p.y()); };
    return {flip(c.p0), flip(c.p1), flip(c.p2), flip(c.p3)};
}

// From the station next to an end to the end's tip on the centre line. It
// leaves the station as the rail does; it meets the tip at the slope of a
// pointed end (the tip's own knot slope), square across the centre line for
// a round one, or between. Its control points run on towards the tip and
// down towards the centre line, so the cap does both throughout: no hook,
// no bulge.
Cubic capToCentre(const Knot& station, const Knot& tip, double roundness)
{
    const double towards = tip.x > station.x ? 1 : -1;
    const double run = std::abs(tip.x - station.x), third = run / 3;
    const QPointF p0(station.x, station.y);
    const QPointF p1(station.x + towards * third, station.y + station.slope * towards * third);
    // The tip's handle, from the tip back towards the station: along the
    // pointed tip's slope, or straight up the round one's.
    const double back = -(1 - roundness) * third;
    double up = (1 - roundness) * (-tip.slope * towards * third) + roundness * RoundTipHandle * station.y;
    double along = back;
    if (up > p1.y() && up > 0) {
        along *= p1.y() / up;
        up = p1.y();
    }
    const QPointF p3(tip.x, 0);
    return {p0, p1, QPointF(tip.x + towards * along, up), p3};
}

// The tail's corner rounded by `radius`, from the rail's end at `corner`
// round to the straight end at x = 0, running down.
Cubic roundedCorner(const Knot& corner, double radius)
{
    const double norm = std::hypot(1.0, corner.slope);
    const QPointF p0(corner.x, corner.y);
    const QPointF p1 = p0 + CornerHandle * radius * QPointF(-1, -corner.slope) / norm;
    const QPointF p3(0, corner.y - radius);
    const double handle = std::min(CornerHandle * radius, p1.y() - p3.y());
    return {p0, p1, QPointF(0, p3.y() + handle), p3};
}

// Where the rail starts at the tail: the tip on the centre line, the
// corner where the rounding begins, or the tip of a swallow's point.
Knot tailKnot(const StationTail& tail)
{
    switch (tail.kind) {
    case TailKind::Round:
    case TailKind::Pin:
        return {0, 0};
    case TailKind::Square:
    case TailKind::Squash:
        return {std::max(tail.across.bow, 0.0) + tail.cornerRadius, tail.width / 2};
    case TailKind::Swallow:
        return {0, tail.width / 2};
    }
    return {};
}

// An end across the board from the corner (x, -width / 2) to (x, width / 2),
// bowing `outwards` (+1 towards the nose, -1 towards the tail).
Cubic across(double x, double width, const EndBow& bow, double outwards)
{
    const double controlX = x + outwards * 4 * bow.bow / 3; // the middle of the end lies 3/4 as far out
    const double controlY = width / 6 + bow.shoulder;
    return {QPointF(x, -width / 2), QPointF(controlX, -controlY), QPointF(controlX, controlY), QPointF(x, width / 2)};
}

// The tail's end from its upper corner down to its lower one; none for an
// end that closes in a point.
std::vector<Cubic> tailEnd(const StationTail& tail, const Knot& corner)
{
    const double half = tail.width / 2;
    switch (tail.kind) {
    case TailKind::Round:
    case TailKind::Pin:
        return {};
    case TailKind::Square:
    case TailKind::Squash: {
        if (tail.cornerRadius == 0)
            return {reversed(across(corner.x, tail.width, tail.across, -1))};
        const Cubic upper = roundedCorner(corner, tail.cornerRadius);
        return {upper, line(upper.p3, {0, -upper.p3.y()}), reversed(mirrored(upper))};
    }
    case TailKind::Swallow:
        return {line({0, half}, {tail.notchDepth, 0}), line({tail.notchDepth, 0}, {0, -half})};
    }
    return {};
}

bool finite(double v)
{
    return std::isfinite(v);
}

// Why an end `width` across cannot bow so, or nothing.
QString refusalOf(const EndBow& b, double width, const QString& end)
{
    if (!finite(b.bow) || !finite(b.shoulder))
        return QStringLiteral("The %1's bow must be a number.").arg(end);
    if (b.shoulder < -width / 6 || width / 6 + b.shoulder > WidestBoardMm / 2)
        return QStringLiteral("The %1's bow must keep its control points on its side of the centre line, within "
                              "%2 of it.")
            .arg(end, FormatMillimetres(WidestBoardMm / 2));
    return {};
}

// Why the design can be no outline, or nothing.
QString refusalOf(const StationDesign& d)
{
    if (!finite(d.length) || d.length < ShortestBoardMm || d.length > LongestBoardMm)
        return QStringLiteral("The length must be from %1 to %2.")
            .arg(FormatMillimetres(ShortestBoardMm), FormatMillimetres(LongestBoardMm));
    if (d.stations.empty() || int(d.stations.size()) > MaxStations)
        return QStringLiteral("An outline needs 1 to %1 stations.").arg(MaxStations);
    if (!finite(d.noseRoundness) || d.noseRoundness < 0 || d.noseRoundness > 1)
        return QStringLiteral("The nose's roundness must be from 0 (pointed) to 1 (round).");
    const StationTail& t = d.tail;
    const auto finiteIfGiven = [](const std::optional<double>& v) { return !v || finite(*v); };
    if (!finite(t.width) || !finite(t.cornerRadius) || !finite(t.notchDepth) || !finiteIfGiven(t.cornerTaper) ||
        !finiteIfGiven(d.noseCornerTaper))
        return QStringLiteral("The ends' figures must be numbers.");
    const bool squared = t.kind == TailKind::Square || t.kind == TailKind::Squash;
    if (HasCorners(t.kind) && t.width <= 0)
        return QStringLiteral("The tail's width must be more than 0.");
    if (squared && (t.cornerRadius < 0 || t.cornerRadius >= t.width / 2))
        return QStringLiteral("The tail's corners' radius must be from 0 to less than half the tail's width.");
    if (t.kind == TailKind::Swallow && t.notchDepth <= 0)
        return QStringLiteral("The swallow's depth must be more than 0.");
    if (QString bow = refusalOf(t.across, t.width, QStringLiteral("tail")); !bow.isEmpty())
        return bow;
    if (t.across != EndBow{} && (t.kind != TailKind::Square || t.cornerRadius != 0))
        return QStringLiteral("Only a square tail with sharp corners bows.");
    if (!finite(d.noseWidth) || d.noseWidth < 0)
        return QStringLiteral("The nose's width must be 0 (no corners) or more.");
    if (QString bow = refusalOf(d.noseAcross, d.noseWidth, QStringLiteral("nose")); !bow.isEmpty())
        return bow;
    if (d.noseAcross != EndBow{} && d.noseWidth == 0)
        return QStringLiteral("Only a nose with corners bows.");

    // The rail begins past the rounding of a corner, the notch and an end
    // bowed in, and ends short of the nose's.
    const double tailEndsAt =
        std::max({tailKnot(t).x, t.kind == TailKind::Swallow ? t.notchDepth : 0.0, -t.across.bow});
    const double noseEndsAt = d.length - std::abs(d.noseAcross.bow);
    double previous = tailEndsAt;
    for (size_t i = 0; i < d.stations.size(); ++i) {
        const Station& s = d.stations[i];
        const QString which = QStringLiteral("Station %1").arg(i + 1);
        if (!finite(s.at) || !finite(s.halfWidth))
            return which + QStringLiteral("'s figures must be numbers.");
        if (s.at < previous + StationGapMm) {
            if (i == 0)
                return which + QStringLiteral(" must lie at least %1 from the tail's end.")
                                   .arg(FormatMillimetres(tailEndsAt + StationGapMm));
            return which +
                   QStringLiteral(" must lie at least %1 past station %2.").arg(FormatMillimetres(StationGapMm)).arg(i);
        }
        if (s.halfWidth <= 0 || s.halfWidth > WidestBoardMm / 2)
            return which + QStringLiteral("'s half-width must be more than 0 and at most %1.")
                               .arg(FormatMillimetres(WidestBoardMm / 2));
        previous = s.at;
    }
    if (d.stations.back().at > noseEndsAt - StationGapMm)
        return QStringLiteral("Station %1 must lie at least %2 before the nose.")
            .arg(d.stations.size())
            .arg(FormatMillimetres(d.length - noseEndsAt + StationGapMm));
    if ((t.kind == TailKind::Squash || t.kind == TailKind::Swallow) && t.width / 2 > d.stations.front().halfWidth)
        return QStringLiteral("A squash or swallow tail must be at most as wide as the first station, %1.")
            .arg(FormatMillimetres(2 * d.stations.front().halfWidth));
    return {};
}

CurveChain chainOf(const StationDesign& d)
{
    std::vector<Knot> knots{tailKnot(d.tail)};
    for (const Station& s : d.stations)
        knots.push_back({s.at, s.halfWidth});
    const bool noseCorners = d.noseWidth > 0;
    knots.push_back({d.length - (noseCorners ? std::max(d.noseAcross.bow, 0.0) : 0), d.noseWidth / 2});
    setSlopes(knots);
    // Where the corners ask for their own taper, towards the tail the rail
    // narrows as x falls, towards the nose as it grows.
    const auto secant = [&](int i) { return (knots[i + 1].y - knots[i].y) / (knots[i + 1].x - knots[i].x); };
    const int end = int(knots.size()) - 1;
    if (HasCorners(d.tail.kind) && d.tail.cornerTaper)
        knots[0].slope = heldSlope(*d.tail.cornerTaper, secant(0));
    if (noseCorners && d.noseCornerTaper)
        knots[end].slope = heldSlope(-*d.noseCornerTaper, secant(end - 1));

    // The upper half from the tail to the nose.
    const int last = int(knots.size()) - 1;
    std::vector<Cubic> half;
    if (HasCorners(d.tail.kind))
        half.push_back(hermite(knots[0], knots[1]));
    else
        half.push_back(reversed(capToCentre(knots[1], knots[0], d.tail.kind == TailKind::Round ? 1 : 0)));
    for (int i = 1; i + 1 < last; ++i)
        half.push_back(hermite(knots[i], knots[i + 1]));
    if (noseCorners)
        half.push_back(hermite(knots[last - 1], knots[last]));
    else
        half.push_back(capToCentre(knots[last - 1], knots[last], d.noseRoundness));

    std::vector<Cubic> chain;
    for (const Cubic& c : half)
        chain.push_back(mirrored(c));
    if (noseCorners)
        chain.push_back(across(knots[last].x, d.noseWidth, d.noseAcross, 1));
    const int upperSide = int(chain.size());
    for (auto c = half.rbegin(); c != half.rend(); ++c)
        chain.push_back(reversed(*c));
    for (const Cubic& c : tailEnd(d.tail, knots[0]))
        chain.push_back(c);
    const int side = int(half.size());
    return CurveChain(std::move(chain), ChainParts{side, upperSide, upperSide + side});
}

} // namespace

bool HasCorners(TailKind kind)
{
    return kind == TailKind::Square || kind == TailKind::Squash || kind == TailKind::Swallow;
}

StationOutline::StationOutline(const StationDesign& design, CurveChain curve)
    : design_(design), curve_(std::move(curve))
{
}

StationResult StationOutline::make(const StationDesign& design)
{
    const QString refusal = refusalOf(design);
    if (!refusal.isEmpty())
        return {std::nullopt, refusal};
    return {StationOutline(design, chainOf(design)), {}};
}

StationResult Resized(const StationDesign& design, std::optional<double> length, std::optional<double> width)
{
    if (design.stations.empty() || design.length <= 0)
        return StationOutline::make(design); // refused as it stands
    if (width && !(*width > 0 && *width <= WidestBoardMm))
        return {std::nullopt,
                QStringLiteral("The width must be more than 0 and at most %1.").arg(FormatMillimetres(WidestBoardMm))};
    double widest = 0;
    for (const Station& s : design.stations)
        widest = std::max(widest, 2 * s.halfWidth);
    const double along = length ? *length / design.length : 1;
    const double across = width && widest > 0 ? *width / widest : 1;
    StationDesign resized = design;
    resized.length = length.value_or(design.length);
    for (Station& s : resized.stations)
        s = {s.at * along, s.halfWidth * across};
    resized.tail.width *= across;
    resized.tail.notchDepth *= along;
    resized.tail.cornerRadius *= std::min(along, across);
    return StationOutline::make(resized);
}
