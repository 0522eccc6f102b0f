// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/BoardCurve.h"

// Where the widths near the ends are taken: 12 inches in from each end.
inline constexpr double TwelveInchesMm = 304.8;

// What a shaper measures on a board, in millimetres, from the curves
// themselves (CurveChain). Stations run from the left end of the length.
struct Measurements {
    double length = 0; // the outline's extent along the board
    double width = 0;  // its extent across
    // The station of the widest place: where the outline touches the top
    // or the bottom of its extent. Where it runs along them (a straight
    // side) it is the middle of that stretch; where it touches them in
    // several places, the one nearest the middle of the length (of two as
    // near, the left one).
    double widestAt = 0;
    // The width 12 inches in from each end of the length (0 for an outline
    // shorter than twice that, where the two would pass each other).
    double leftWidth12In = 0;
    double rightWidth12In = 0;
    // From the lower to the upper corner of each end; below zero when the
    // outline is inside out.
    double leftCornerWidth = 0;
    double rightCornerWidth = 0;
    // Where the sides bow in (a snowboard's): the narrowest width between
    // the two widest places, that is at a station with a wider one on
    // either side; 0 where the width never dips so.
    double waist = 0;

    // How far the widest place lies from the middle of the length: below
    // zero towards the left end, the tail.
    double widestFromMiddle() const { return widestAt - length / 2; }

    // The nose is the right end as drawn, the tail the left one; with the
    // ends shaped apart their widths differ.
    double noseWidth12In() const { return rightWidth12In; }
    double tailWidth12In() const { return leftWidth12In; }
};

Measurements Measure(const CurveChain& curve);

// Where the width is least between `from` and `to`, for a width that falls
// and then rises there.
double NarrowestWithin(const CurveChain& curve, double from, double to);
