// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"
#include "design/StationOutline.h"

#include <QPointF>

// A slider design drawn again as a station outline, and how far the two
// lie apart.
struct SliderStations {
    StationResult result;
    // The farthest a point of either outline lies from the other, in mm,
    // and where: in the station outline's coordinates (mm from the tail's
    // end along the board, mm from the centre line).
    double deviationMm = 0;
    QPointF deviationAt;
};

// The station outline of the slider outline ComputeOutline(sliders) gives:
// its ends exactly the slider outline's (both square across between their
// corners, bowed as the slider's are), and stations on its sides at the
// 12 in points, at the widest place and the waist, and then where the two
// lie farthest apart, up to `maxStations` (a record holds fewer with
// these ends than MaxStations). Measure reads the same figures on
// both within 0.1 mm (length, width, wide point, 12 in widths, corner
// widths, waist); the outlines lie within about a millimetre of each other.
// Refused, in words, where the slider outline is no board (CheckOutline):
// its sides cross or hook past the ends.
SliderStations FromSliders(const Sliders& sliders, int maxStations = MaxStations);
