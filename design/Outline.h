#pragma once
#include "platform/Types.h"

#include <array>
#include <cstdint>

// The 13 control points of the closed outline: four cubic Bezier segments
// 0-3, 3-6, 6-9 and 9-12 (point 12 equals point 0).
using Outline = std::array<TPoint, 13>;

// The positions of the seven sliders, in the order TrackBar1 to TrackBar7.
struct Sliders {
    int32_t SideBezier = 0;    // TrackBar1
    int32_t SideRadius = 0;    // TrackBar2
    int32_t LengthExtra = 100; // TrackBar3
    int32_t ZoomPan = 600;     // TrackBar4
    int32_t EndBezier = 0;     // TrackBar5
    int32_t EndRadius = 0;     // TrackBar6
    int32_t WidthExtra = 0;    // TrackBar7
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

// The positions the sliders show when set to `s`: each held to its range.
Sliders ClampedToRanges(const Sliders& s);

// Nearest integer, exact halves to the even neighbour.
int32_t RoundHalfEven(double v);

// The outline in main-window coordinates, from the six shape sliders.
Outline ComputeOutline(const Sliders& s);

// The outline for another surface: `widthMm` by `heightMm` millimetres shown
// on `widthPx` by `heightPx` device pixels, one design unit being 2 mm.
// Reads points 0 and 3 of `source` and the shape sliders.
void ScaleOutline(const Outline& source, Outline& target, int32_t widthMm, int32_t widthPx, int32_t heightMm,
                  int32_t heightPx, const Sliders& s);
