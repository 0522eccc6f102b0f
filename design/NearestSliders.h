// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"
#include "design/StationDesign.h"

// The slider shape nearest a station outline: what the seven slider fields
// hold while the design shown is a station outline, so that a program that
// knows none shows a board of about its shape.

// The size the sliders fit a station outline at: a board the sliders can
// reach keeps its size; a shorter or longer one is scaled as a whole until
// its length is within reach, and then narrowed if still too wide.
struct SliderReach {
    double length = 0; // mm
    double width = 0;  // mm
    // The shortest, longest and widest reach. The slider outline's corners
    // lie 1000 to 1800 mm apart and a round end adds up to 90 mm: a
    // round-ended board needs room above the shortest, a square-ended one
    // finds its length only below the longest.
    static constexpr double ShortestMm = 1100;
    static constexpr double LongestMm = 1900;
    static constexpr double WidestMm = 1100;
};
// The size of `design`'s outline in reach; a design StationOutline::make
// refuses has none (0 by 0).
SliderReach ReachOf(const StationDesign& design);

// `shown` with `design` as its station outline, and the six shape sliders
// (TrackBar1 to 3 and 5 to 7, the ends together) at the integer positions,
// within their ranges, whose outline lies nearest the station outline at
// its reach: the largest difference of the two half-widths, taken at the
// same fractions of each length, and half the difference of the lengths,
// least. ZoomPan stays as shown. Searched from an estimate in a fixed
// order, so that one design always gives the same positions. A design
// StationOutline::make refuses keeps the sliders shown.
Sliders WithStations(const Sliders& shown, const StationDesign& design);
