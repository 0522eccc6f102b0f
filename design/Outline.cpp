// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/Outline.h"

#include <algorithm>
#include <cmath>

// Turns slider positions into the 13 Bezier points of a closed board outline, in design units or
// scaled to another surface, and reads, moves and clamps those positions. Both outline builders
// take the tail through TailShape, so a tail that is not apart follows the nose whatever values it
// has stored. ScaleOutline takes only the length from a finished outline and works out the rest
// from the sliders again, so it needs the sliders that outline was made from.
int32_t RoundHalfEven(double v)
{
    return static_cast<int32_t>(std::nearbyint(v)); // default rounding mode: to nearest, ties to even
}

Sliders ClampedToRanges(const Sliders& s)
{
    const auto clamp = [](int32_t position, int trackBar) {
        const SliderRange& range = TrackBarRanges[trackBar - 1];
        return std::clamp(position, range.minimum, range.maximum);
    };
    Sliders clamped{clamp(s.SideBezier, 1), clamp(s.SideRadius, 2), clamp(s.LengthExtra, 3), clamp(s.ZoomPan, 4),
                    clamp(s.EndBezier, 5),  clamp(s.EndRadius, 6),  clamp(s.WidthExtra, 7)};
    for (int control = TailWidthSlider; control <= WidePointSlider; ++control) {
        const SliderRange range = ControlRange(control);
        clamped = WithControl(clamped, control, std::clamp(ControlPosition(s, control), range.minimum, range.maximum));
    }
    // The list above sets only the track bars and the loop only the tail's positions. Without
    // these two copies the ends would go back together and a station outline would be lost.
    clamped.Tail.Apart = s.Tail.Apart;
    clamped.Stations = s.Stations;
    return clamped;
}

namespace {

// Indexed by control - 8, so the order must follow ShapeControl, which runs opposite to TrackBar5
// to TrackBar7.
constexpr std::array<SliderRange, 4> TailRanges{{
    {TrackBarRanges[6]}, // TailWidthSlider, as TrackBar7
    {TrackBarRanges[5]}, // TailRadiusSlider, as TrackBar6
    {TrackBarRanges[4]}, // TailBezierSlider, as TrackBar5
    {-100, 100},         // WidePointSlider
}};

// One end's corners and control-point terms: B and C are the Y of its
// lower and upper corner, E the third of the width between them.
struct EndTerms {
    int32_t B, C, E, radius, bezier;
};

// At widthExtra 0, B is 200, C is 60 and E is 140 / 3 = 46. Below -70 the corners change places
// and E turns negative or zero: at -100, B is 100, C is 160 and E is -20.
EndTerms endTerms(int32_t widthExtra, int32_t radius, int32_t bezier)
{
    const int32_t B = widthExtra + 200;
    const int32_t C = 60 - widthExtra;
    return {B, C, (B - C) / 3, radius, bezier}; // C++ division truncates toward zero
}

} // namespace

SliderRange ControlRange(int control)
{
    return control <= 7 ? TrackBarRanges[control - 1] : TailRanges[control - 8];
}

int32_t ControlPosition(const Sliders& s, int control)
{
    switch (control) {
    case TailWidthSlider:
        return s.Tail.WidthExtra;
    case TailRadiusSlider:
        return s.Tail.EndRadius;
    case TailBezierSlider:
        return s.Tail.EndBezier;
    case WidePointSlider:
        return s.Tail.WidePoint;
    default:
        return TrackBarOrder(s)[control - 1];
    }
}

Sliders WithControl(const Sliders& s, int control, int32_t position)
{
    Sliders moved = s;
    // Pointers into the copy, so `s` stays untouched. The order must match the control numbers:
    // control 8 takes index 7, the tail's width.
    int32_t* const fields[] = {&moved.SideBezier,     &moved.SideRadius,      &moved.LengthExtra,
                               &moved.ZoomPan,        &moved.EndBezier,       &moved.EndRadius,
                               &moved.WidthExtra,     &moved.Tail.WidthExtra, &moved.Tail.EndRadius,
                               &moved.Tail.EndBezier, &moved.Tail.WidePoint};
    *fields[control - 1] = position;
    return moved;
}

Sliders EndsApart(const Sliders& s)
{
    Sliders apart = s;
    apart.Tail = TailShape(s);
    // Set after the copy, as TailShape gives false here when the ends were together.
    apart.Tail.Apart = true;
    return apart;
}

TailEnd TailShape(const Sliders& s)
{
    if (s.Tail.Apart)
        return s.Tail;
    return TailEnd{false, s.WidthExtra, s.EndRadius, s.EndBezier, 0};
}

Sliders Normalized(const Sliders& s)
{
    Sliders normal = s;
    // Equality compares the tail's values too, so leftovers from an earlier tail would make two
    // designs of the same shape differ.
    if (!s.Tail.Apart)
        normal.Tail = TailEnd{};
    return normal;
}

Outline ComputeOutline(const Sliders& s)
{
    const TailEnd tail = TailShape(s);
    const EndTerms nose = endTerms(s.WidthExtra, s.EndRadius, s.EndBezier);
    const EndTerms back = endTerms(tail.WidthExtra, tail.EndRadius, tail.EndBezier);
    const int32_t A = s.LengthExtra + 500;
    const int32_t T = A / 3;
    // The side's control points next to the tail and next to the nose.
    const int32_t nearTail = T - s.SideBezier + tail.WidePoint;
    // Taken from A - T, not 2 * T, to keep both ends alike when A is no multiple of 3: A = 500
    // gives T = 166 and inner points at 166 and 334, each 166 from its end.
    const int32_t nearNose = A - T + s.SideBezier + tail.WidePoint;

    Outline p{{
        {0, back.B},
        {nearTail, back.B + s.SideRadius},
        {nearNose, nose.B + s.SideRadius},
        {A, nose.B},
        {A + nose.radius, nose.B - nose.E + nose.bezier},
        {A + nose.radius, nose.C + nose.E - nose.bezier},
        {A, nose.C},
        {nearNose, nose.C - s.SideRadius},
        {nearTail, back.C - s.SideRadius},
        {0, back.C},
        {-back.radius, back.C + back.E - back.bezier},
        {-back.radius, back.B - back.E + back.bezier},
        {0, back.B},
    }};
    for (TPoint& point : p)
        point.X += 50;
    return p;
}

void ScaleOutline(const Outline& source, Outline& target, int32_t widthMm, int32_t widthPx, int32_t heightMm,
                  int32_t heightPx, const Sliders& s)
{
    // Pixels per design unit of 2 mm; the millimetre sizes must not be zero.
    const double sx = 2.0 * widthPx / widthMm;
    const double sy = 2.0 * heightPx / heightMm;
    // The shift of 50 in ComputeOutline cancels out here.
    const int32_t len = source[3].X - source[0].X;
    const TailEnd tail = TailShape(s);

    // One end's terms on the target: Yb and Yt its lower and upper corner,
    // Et the third between them, e and b its radius and Bezier terms.
    struct Scaled {
        int32_t Yb, Yt, Et, e, b;
    };
    const auto scaledEnd = [&](int32_t widthExtra, int32_t radius, int32_t bezier) {
        // 150 and 10 are endTerms' 200 and 60 less 50, so the outline sits 50 units higher, with
        // its corners the same distance apart.
        const int32_t Yb = RoundHalfEven((widthExtra + 150) * sy);
        const int32_t Yt = RoundHalfEven((10 - widthExtra) * sy);
        return Scaled{Yb, Yt, (Yb - Yt) / 3, RoundHalfEven(radius * sx), RoundHalfEven(bezier * sy)};
    };
    const Scaled nose = scaledEnd(s.WidthExtra, s.EndRadius, s.EndBezier);
    const Scaled back = scaledEnd(tail.WidthExtra, tail.EndRadius, tail.EndBezier);

    const int32_t Xe = RoundHalfEven(len * sx);
    const int32_t sb = RoundHalfEven(s.SideBezier * sx);
    const int32_t w = RoundHalfEven(tail.WidePoint * sx);
    const int32_t Tt = Xe / 3;
    const int32_t nearTail = Tt - sb + w;
    const int32_t nearNose = Xe - Tt + sb + w;
    // Each rounds the sum as a whole.
    const auto lowerSide = [&](const Scaled& end) { return RoundHalfEven(end.Yb + s.SideRadius * sy); };
    // Yt is already whole, so the order of rounding matters: 5 - 0.5 rounds to 4, while 0.5
    // rounded alone is 0 and would leave 5.
    const auto upperSide = [&](const Scaled& end) { return RoundHalfEven(end.Yt - s.SideRadius * sy); };

    // `source` is no longer read from here on, so it may be the same object as `target`.
    target = Outline{{
        {0, back.Yb},
        {nearTail, lowerSide(back)},
        {nearNose, lowerSide(nose)},
        {Xe, nose.Yb},
        {Xe + nose.e, nose.Yb - nose.Et + nose.b},
        {Xe + nose.e, nose.Yt + nose.Et - nose.b},
        {Xe, nose.Yt},
        {nearNose, upperSide(nose)},
        {nearTail, upperSide(back)},
        {0, back.Yt},
        {-back.e, back.Yt + back.Et - back.b},
        {-back.e, back.Yb - back.Et + back.b},
        {0, back.Yb},
    }};
}
