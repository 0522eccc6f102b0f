// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/CurveChain.h"
#include "design/StationDesign.h"

#include <QString>
#include <optional>
#include <vector>

struct StationResult;

// The closed outline of a StationDesign as a CurveChain, so that Measure and
// CheckOutline read it as they read a slider outline: the tail's end at
// x = 0, the nose's at x = length, the centre line on y = 0 and the
// half-outline mirrored about it.
//
// Between the stations the rail is one smooth curve through every station
// that never overshoots them (a monotone piecewise cubic in x, Fritsch and
// Carlson's, as PCHIP takes it): where the half-widths rise and fall once,
// the rail rises and falls once, and its widest places are stations. Each
// piece is exactly a cubic Bezier segment. The ends are the ends' own
// shapes, from the stations nearest them: the rail runs on into a tip
// without a kink and keeps falling towards it, never hooking past it, and
// runs into corners at the slope the stations give or the taper asked for,
// held so that it does not overshoot them. So the length is `length`, the
// widths at stations twice their half-widths and the width twice the
// widest station's half-width (unless an end's corners are wider, or an
// end bows out past them sideways).
class StationOutline {
public:
    // Refused, in words: a length out of range; no stations or more than
    // MaxStations; stations out of order, closer than StationGapMm to one
    // another or to an end (a corner, the notch of a swallow, an end bowed
    // in), or with a half-width not above 0 or above half of WidestBoardMm;
    // a nose roundness outside 0 to 1; an end with corners whose width is
    // not above 0 (the nose's: below 0), a squash or swallow tail wider
    // than the first station, a corner radius below 0 or not below half the
    // tail's width, a notch not above 0, a bow on an end other than a
    // square one with sharp corners, a shoulder out of its range; figures
    // that are not numbers.
    static StationResult make(const StationDesign& design);

    const StationDesign& design() const { return design_; }
    const CurveChain& curve() const { return curve_; }

private:
    StationOutline(const StationDesign& design, CurveChain curve);

    StationDesign design_;
    CurveChain curve_;
};

// An outline, or why there is none: a sentence a user understands, naming
// the figure that no board can have.
struct StationResult {
    std::optional<StationOutline> outline;
    QString refusal;
    explicit operator bool() const { return outline.has_value(); }
};

// The design at a new length, a new width (twice its widest half-width),
// or both: stations moved along in proportion to the length and widened in
// proportion to the width. The ends keep their kinds and the nose its
// roundness; across the board the tail's width follows the width, along it
// the swallow's depth follows the length, and the corners' radius the
// lesser of the two. Refused as StationOutline::make refuses, and a width
// not above 0 or above WidestBoardMm.
StationResult Resized(const StationDesign& design, std::optional<double> length, std::optional<double> width);
