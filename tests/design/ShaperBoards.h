// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"

// Boards as a shaper set them up, each with the slider settings that give
// what the readouts and the export showed them. In the order TrackBar1,
// TrackBar2, TrackBar3, TrackBar5, TrackBar6, TrackBar7: SideBezier,
// SideRadius, LengthExtra, EndBezier, EndRadius, WidthExtra.
inline Sliders Shape(int sideBezier, int sideRadius, int lengthExtra, int endBezier, int endRadius, int widthExtra)
{
    Sliders s;
    s.SideBezier = sideBezier;
    s.SideRadius = sideRadius;
    s.LengthExtra = lengthExtra;
    s.EndBezier = endBezier;
    s.EndRadius = endRadius;
    s.WidthExtra = widthExtra;
    return s;
}

// Readouts 1880 x 496. Corner to corner 879 units, each end bowing out
// 3/4 of 41: 940.5 units, 1881 mm. Across, the corners lie 70 + 15 units
// from the centre line and the sides bow out 3/4 of 53 more: 124.75 units
// each side, 499 mm.
inline Sliders Shortboard()
{
    return Shape(100, 53, 379, 30, 41, 15);
}

// Readout 1000 mm, flat ends. SideBezier 200 puts the sides' inner control
// points 34 units beyond the corners, so each side runs about 1.47 units
// (2.9 mm) past the flat ends before it turns back to the corner.
inline Sliders DeckWithHooks()
{
    return Shape(200, 30, 0, 0, 0, -20);
}

// Readout 1660 mm. WidthExtra -90 puts the lower corners 40 units above
// the upper ones; the sides bow 3/4 of 185 units back across each other,
// so they cross the centre line twice, and the pixel scan stops at the
// nearer crossing. The ends reach 900 + 3/4 of 2 x 25 units: 1875 mm.
inline Sliders CrossingSides()
{
    return Shape(0, 185, 400, 0, 25, -90);
}

// The shortboard with its ends apart: the nose pulled in (corners 20 units
// closer) and rounder, the tail wider and square (a short, flat end), and
// the sides' control points 15 units back towards the tail.
inline Sliders ShortboardWithSquareTail()
{
    Sliders s = Shape(100, 53, 379, 30, 41, 5);
    s.Tail = TailEnd{true, 25, 5, 0, -15};
    return s;
}

// A snowboard's outline: 1580 mm long, the corners 280 mm apart, the sides
// bowing in 3/4 of 10 units each: 250 mm across at the waist, between the
// two widest places by the corners.
inline Sliders InwardSides()
{
    return Shape(0, -10, 200, 60, 60, 0);
}
