// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/StationDesign.h"
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <optional>

// The 13 control points of the closed outline: four cubic Bezier segments
// 0-3, 3-6, 6-9 and 9-12 (point 12 equals point 0).
using Outline = std::array<TPoint, 13>;

// The tail, the left end as drawn, shaped apart from the nose (the right
// end, which TrackBar5 to TrackBar7 shape). Kept, and meant, only while
// `Apart`: otherwise the tail is the nose's mirror image and these values
// are not used.
struct TailEnd {
    bool Apart = false;
    int32_t WidthExtra = 0; // like TrackBar7: the tail's corners 140 + 2 x WidthExtra apart
    int32_t EndRadius = 0;  // like TrackBar6
    int32_t EndBezier = 0;  // like TrackBar5
    // -100 to 100: moves the inner control points of both long sides
    // (points 1, 2, 7 and 8) this many design units towards the nose
    // (negative: towards the tail), and the wide point with them.
    int32_t WidePoint = 0;
    friend bool operator==(const TailEnd&, const TailEnd&) = default;
};

// The positions of the seven sliders, in the order TrackBar1 to TrackBar7,
// the tail's own shape, and the station outline when the design is one.
struct Sliders {
    int32_t SideBezier = 0;    // TrackBar1
    int32_t SideRadius = 0;    // TrackBar2
    int32_t LengthExtra = 100; // TrackBar3
    int32_t ZoomPan = 600;     // TrackBar4
    int32_t EndBezier = 0;     // TrackBar5
    int32_t EndRadius = 0;     // TrackBar6
    int32_t WidthExtra = 0;    // TrackBar7
    TailEnd Tail;              // the tail's sliders and "Nose and tail apart"
    // A station outline: then the design is this, and the sliders above only
    // hold the nearest shape they can make (the ends together), which is
    // what a program that knows no station outline shows of it.
    std::optional<StationDesign> Stations;
    friend bool operator==(const Sliders&, const Sliders&) = default;
};

// The positions in the order TrackBar1 to TrackBar7.
inline std::array<int32_t, 7> TrackBarOrder(const Sliders& s)
{
    return {s.SideBezier, s.SideRadius, s.LengthExtra, s.ZoomPan, s.EndBezier, s.EndRadius, s.WidthExtra};
}

// The positions a slider can take.
struct SliderRange {
    int32_t minimum;
    int32_t maximum;
};

// The ranges of TrackBar1 to TrackBar7.
inline constexpr std::array<SliderRange, 7> TrackBarRanges{
    {{0, 500}, {-100, 200}, {0, 400}, {-200, 1000}, {0, 100}, {-60, 60}, {-100, 100}}};

// The controls beyond the seven track bars, numbered on from them: the
// tail's three sliders and the wide point. Whether the ends are apart is no
// control: it is the design's TailEnd::Apart.
enum ShapeControl : int {
    TailWidthSlider = 8,
    TailRadiusSlider = 9,
    TailBezierSlider = 10,
    WidePointSlider = 11,
};
inline constexpr int ShapeControlCount = 11;

// The ranges of every control, 1 to ShapeControlCount.
SliderRange ControlRange(int control);
// The position of control 1..ShapeControlCount in `s`, and `s` with it moved.
int32_t ControlPosition(const Sliders& s, int control);
Sliders WithControl(const Sliders& s, int control, int32_t position);

// The design with its ends apart, starting where they are: the tail at the
// nose's values and the wide point at the middle. Already apart, as it is.
Sliders EndsApart(const Sliders& s);
// The tail as the outline takes it: its own values while apart, else the
// nose's with the wide point at 0.
TailEnd TailShape(const Sliders& s);
// The design as it is stored and compared: the tail's values only while
// apart, as they are at their defaults otherwise.
Sliders Normalized(const Sliders& s);

// The positions the sliders show when set to `s`: each held to its range.
Sliders ClampedToRanges(const Sliders& s);

// Nearest integer, exact halves to the even neighbour.
int32_t RoundHalfEven(double v);

// The outline in main-window coordinates, from the six shape sliders and
// the tail. The nose (points 3 to 6) is shaped by TrackBar5 to TrackBar7,
// the tail (points 9 to 12) by its own three values, taken the same way;
// each long side's control point takes the Y of the side next to it (B or
// C of its own end), and the thirds of the length are taken as before,
// then moved by the wide point. With the tail as the nose and the wide
// point at 0 the points are exactly the symmetric outline's.
Outline ComputeOutline(const Sliders& s);

// The row of the centre line: half-way between the nose's corners, points
// 3 and 6. The tail's corners lie about it as well (exactly so in main-window
// coordinates), and with the ends together point 0 is point 3's twin.
inline int32_t CentreLineY(const Outline& p)
{
    return p[6].Y + (p[3].Y - p[6].Y) / 2;
}

// The outline for another surface: `widthMm` by `heightMm` millimetres shown
// on `widthPx` by `heightPx` device pixels, one design unit being 2 mm.
// Reads points 0 and 3 of `source` and the shape sliders. The tail's
// corners, end terms and the wide point are scaled and rounded as the
// nose's and the side's are, the thirds taken after scaling as before.
void ScaleOutline(const Outline& source, Outline& target, int32_t widthMm, int32_t widthPx, int32_t heightMm,
                  int32_t heightPx, const Sliders& s);
