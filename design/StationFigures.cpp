// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/StationFigures.h"

#include "design/Measurements.h"
#include "design/Units.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// What a board of a given length usually has, from boards shapers make:
// widths as shares of the length and of the width, the wide point as a
// share of the length from the middle. Between rows the shares are taken
// in proportion; the ends' kinds from the nearest row.
struct Proportions {
    double length;
    double width;    // of the length
    double nose12In; // of the width
    double tail12In; // of the width
    double widePoint;
    double noseRoundness;
    TailKind tail;
};
constexpr std::array<Proportions, 7> Boards{{
    {300, 0.26, 0.97, 0.97, 0, 1, TailKind::Round},          // a mini cruiser
    {900, 0.255, 0.97, 0.97, 0, 1, TailKind::Round},         // a street deck: near-parallel sides
    {1500, 0.33, 0.78, 0.75, -0.01, 0.6, TailKind::Swallow}, // a fish
    {1830, 0.27, 0.59, 0.73, -0.015, 0, TailKind::Squash},   // a shortboard: pulled nose
    {2750, 0.205, 0.78, 0.64, 0, 0.85, TailKind::Square},    // a longboard: round nose
    {3200, 0.245, 0.76, 0.70, 0, 0.7, TailKind::Square},     // a paddleboard
    {4000, 0.19, 0.62, 0.60, 0.02, 0.2, TailKind::Pin},      // a race paddleboard
}};

// A board whose sides bow in, a snowboard's or a shaped deck's: widest
// near its round ends, between them and the 12 in stations.
constexpr Proportions BowingIn{0, 0, 0.97, 0.97, 0, 1, TailKind::Round};
constexpr double WidestBetween = 0.75; // of the way from the middle to the 12 in stations

Proportions proportionsAt(double length)
{
    auto next = std::find_if(Boards.begin(), Boards.end(), [&](const Proportions& p) { return p.length >= length; });
    if (next == Boards.begin())
        return Boards.front();
    if (next == Boards.end())
        return Boards.back();
    const Proportions& a = *(next - 1);
    const Proportions& b = *next;
    const double f = (length - a.length) / (b.length - a.length);
    const auto mix = [f](double u, double v) { return u + f * (v - u); };
    return {length,
            mix(a.width, b.width),
            mix(a.nose12In, b.nose12In),
            mix(a.tail12In, b.tail12In),
            mix(a.widePoint, b.widePoint),
            mix(a.noseRoundness, b.noseRoundness),
            f < 0.5 ? a.tail : b.tail};
}

// A tail's own figures, as shares of the width 12 in from the tail (a
// shorter board's width) and of the tail's width.
struct TailProportions {
    double width, cornerRadius, notchDepth;
};
TailProportions tailProportions(TailKind kind)
{
    switch (kind) {
    case TailKind::Square:
        return {0.6, 0.02, 0};
    case TailKind::Squash:
        return {0.7, 0.15, 0};
    case TailKind::Swallow:
        return {0.75, 0, 0.35};
    case TailKind::Round:
    case TailKind::Pin:
        break;
    }
    return {0, 0, 0};
}

// A round end that the stations leave longer than this many of its
// half-widths gets a station of its own where its rounding begins, this
// many half-widths from the tip and a little narrower.
constexpr double LongRoundEnd = 1.5;
constexpr double RoundingBegins = 1.2;
constexpr double RoundingNarrower = 0.96;

QString mm(double v)
{
    return FormatMillimetres(v);
}

// The figures with every one left out filled in, or why there are none.
struct Filled {
    double length = 0, width = 0, waist = 0, nose12 = 0, tail12 = 0, widePoint = 0, noseRoundness = 0;
    StationTail tail;
    bool bowsIn = false;
    bool has12In = false;
};

bool given(const std::optional<double>& v)
{
    return v.has_value();
}

QString refuseNumbers(const BoardFigures& f)
{
    const std::pair<const std::optional<double>*, const char*> all[] = {
        {&f.width, "width"},
        {&f.waist, "waist"},
        {&f.noseWidth12In, "nose's width 12 in from the end"},
        {&f.tailWidth12In, "tail's width 12 in from the end"},
        {&f.widePoint, "wide point"},
        {&f.noseRoundness, "nose's roundness"},
        {&f.tailWidth, "tail's width"},
        {&f.tailCornerRadius, "tail's corner radius"},
        {&f.swallowDepth, "swallow's depth"}};
    if (!std::isfinite(f.length))
        return QStringLiteral("The length must be a number.");
    for (const auto& [value, name] : all) {
        if (value->has_value() && !std::isfinite(**value))
            return QStringLiteral("The %1 must be a number.").arg(QLatin1String(name));
    }
    return {};
}

// The tail's kind: as given, else the one its figures ask for, else the
// usual one.
TailKind tailKindOf(const BoardFigures& f, TailKind usual)
{
    if (f.tailKind)
        return *f.tailKind;
    if (given(f.swallowDepth))
        return TailKind::Swallow;
    if (given(f.tailCornerRadius))
        return TailKind::Squash;
    if (given(f.tailWidth) && !HasCorners(usual))
        return TailKind::Squash;
    return usual;
}

// The station where a round end that the others leave long starts to
// round; none where it is short enough, pointed, or has no room.
std::optional<Station> roundingStation(const Station& last, double tip, double roundness)
{
    const double run = std::abs(tip - last.at);
    if (roundness < 0.5 || run <= LongRoundEnd * last.halfWidth)
        return std::nullopt;
    const double towards = tip > last.at ? 1 : -1;
    return Station{tip - towards * RoundingBegins * last.halfWidth, RoundingNarrower * last.halfWidth};
}

std::vector<Station> stationsOf(const Filled& f)
{
    const double middle = f.length / 2;
    std::vector<Station> stations;
    if (f.has12In)
        stations.push_back({TwelveInchesMm, f.tail12 / 2});
    if (f.bowsIn) {
        const double end = f.has12In ? TwelveInchesMm : f.length / 8;
        const double apart = WidestBetween * (middle - end);
        stations.push_back({middle - apart, f.width / 2});
        stations.push_back({middle, f.waist / 2});
        stations.push_back({middle + apart, f.width / 2});
    } else {
        stations.push_back({middle + f.widePoint, f.width / 2});
    }
    if (f.has12In)
        stations.push_back({f.length - TwelveInchesMm, f.nose12 / 2});
    if (f.tail.kind == TailKind::Round) {
        if (const auto s = roundingStation(stations.front(), 0, 1))
            stations.insert(stations.begin(), *s);
    }
    if (const auto s = roundingStation(stations.back(), f.length, f.noseRoundness))
        stations.push_back(*s);
    return stations;
}

QString fill(const BoardFigures& f, Filled& out)
{
    if (QString numbers = refuseNumbers(f); !numbers.isEmpty())
        return numbers;
    const double length = f.length;
    if (length < ShortestBoardMm || length > LongestBoardMm)
        return QStringLiteral("The length must be from %1 to %2.").arg(mm(ShortestBoardMm), mm(LongestBoardMm));
    Proportions usual = proportionsAt(length);
    out.length = length;
    out.width = f.width.value_or(usual.width * length);
    if (out.width <= 0 || out.width > WidestBoardMm || out.width >= length)
        return QStringLiteral("The width must be more than 0, at most %1 and less than the length.")
            .arg(mm(WidestBoardMm));

    out.bowsIn = given(f.waist);
    if (out.bowsIn) {
        usual = BowingIn; // the width is still the length's
        out.waist = *f.waist;
        if (out.waist <= 0 || out.waist >= out.width)
            return QStringLiteral("The waist must be more than 0 and less than the width, %1.").arg(mm(out.width));
        if (given(f.widePoint))
            return QStringLiteral("A board whose sides bow in is widest in two places: leave the wide point out.");
    }

    out.has12In = length >= ShortestWith12InWidthsMm;
    if (!out.has12In && (given(f.noseWidth12In) || given(f.tailWidth12In)))
        return QStringLiteral("A board shorter than %1 has no widths 12 in from its ends.")
            .arg(mm(ShortestWith12InWidthsMm));
    out.nose12 = f.noseWidth12In.value_or(usual.nose12In * out.width);
    out.tail12 = f.tailWidth12In.value_or(usual.tail12In * out.width);
    if (out.has12In && (out.nose12 <= 0 || out.nose12 >= out.width))
        return QStringLiteral("The nose's width 12 in from the end must be more than 0 and less than the width, %1.")
            .arg(mm(out.width));
    if (out.has12In && (out.tail12 <= 0 || out.tail12 >= out.width))
        return QStringLiteral("The tail's width 12 in from the end must be more than 0 and less than the width, %1.")
            .arg(mm(out.width));

    // The widest station between the 12 in ones, or in the middle half.
    const double reach = out.has12In ? length / 2 - TwelveInchesMm - StationGapMm : length / 4;
    out.widePoint = out.bowsIn ? 0 : f.widePoint.value_or(std::clamp(usual.widePoint * length, -reach, reach));
    if (std::abs(out.widePoint) > reach)
        return QStringLiteral("The wide point must lie within %1 of the middle.").arg(mm(std::max(reach, 0.0)));

    out.noseRoundness = f.noseRoundness.value_or(usual.noseRoundness);
    if (out.noseRoundness < 0 || out.noseRoundness > 1)
        return QStringLiteral("The nose's roundness must be from 0 (pointed) to 1 (round).");

    const TailKind kind = tailKindOf(f, usual.tail);
    const bool squared = kind == TailKind::Square || kind == TailKind::Squash;
    if (!HasCorners(kind) && given(f.tailWidth))
        return QStringLiteral("A round or pin tail closes in a point: it has no tail width.");
    if (!squared && given(f.tailCornerRadius))
        return QStringLiteral("Only a square or squash tail has a corner radius.");
    if (kind != TailKind::Swallow && given(f.swallowDepth))
        return QStringLiteral("Only a swallow tail has a swallow's depth.");
    out.tail.kind = kind;
    if (!HasCorners(kind))
        return {};
    // The tail's corners lie within the width at the first station, and
    // its own shape keeps short of it.
    const Station first = stationsOf(out).front();
    const double room = 2 * first.halfWidth;
    const double shortOf = first.at - StationGapMm;
    const TailProportions share = tailProportions(kind);
    out.tail.width = f.tailWidth.value_or(share.width * room);
    if (out.tail.width <= 0 || out.tail.width >= room)
        return QStringLiteral("The tail's width must be more than 0 and less than the width %1 from the tail, %2.")
            .arg(mm(first.at), mm(room));
    if (squared) {
        out.tail.cornerRadius = f.tailCornerRadius.value_or(std::min(share.cornerRadius * out.tail.width, shortOf / 2));
        const double most = std::min(out.tail.width / 2, shortOf);
        if (out.tail.cornerRadius < 0 || out.tail.cornerRadius >= most)
            return QStringLiteral("The tail's corner radius must be from 0 to less than %1.").arg(mm(most));
    } else {
        out.tail.notchDepth = f.swallowDepth.value_or(std::min(share.notchDepth * out.tail.width, shortOf / 2));
        if (out.tail.notchDepth <= 0 || out.tail.notchDepth >= shortOf)
            return QStringLiteral("The swallow's depth must be more than 0 and less than %1.").arg(mm(shortOf));
    }
    return {};
}

} // namespace

StationResult FromFigures(const BoardFigures& figures)
{
    Filled filled;
    if (QString refusal = fill(figures, filled); !refusal.isEmpty())
        return {std::nullopt, refusal};
    StationDesign design;
    design.length = filled.length;
    design.stations = stationsOf(filled);
    design.noseRoundness = filled.noseRoundness;
    design.tail = filled.tail;
    return StationOutline::make(design);
}
