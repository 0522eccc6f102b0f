// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/StationOutline.h"

#include <optional>

// Boards of this length and more have a width 12 in from each end: below
// it the two stations would all but meet in the middle.
inline constexpr double ShortestWith12InWidthsMm = 610;

// A board as a shaper gives it, every length in millimetres. The length is
// needed; any other figure may be left out and then takes what a board of
// that length usually has (a street deck's round ends and near-parallel
// sides, a shortboard's pulled nose and squash tail, a longboard's round
// nose...), scaled to the figures given.
struct BoardFigures {
    double length = 0; // ShortestBoardMm to LongestBoardMm
    // The widest, above 0, at most WidestBoardMm and below the length; for
    // a board whose sides bow in, its two widest places are this wide.
    std::optional<double> width;
    // Only for a board whose sides bow in: the width where they are
    // narrowest, in the middle, between two widest places.
    std::optional<double> waist;
    // 12 in (304.8 mm) from each end, only from ShortestWith12InWidthsMm
    // on: above 0 and below the width.
    std::optional<double> noseWidth12In;
    std::optional<double> tailWidth12In;
    // Where the board is widest, from the middle of the length, above zero
    // towards the nose; between the 12 in stations (or within the middle
    // half of a shorter board). Not for a board whose sides bow in.
    std::optional<double> widePoint;
    // The nose from 0, pointed, to 1, round.
    std::optional<double> noseRoundness;
    std::optional<TailKind> tailKind;
    // Only for a tail with corners (square, squash, swallow): across them,
    // above 0 and below the width 12 in from the tail.
    std::optional<double> tailWidth;
    // Only for a square or squash tail: from 0 to below half its width.
    std::optional<double> tailCornerRadius;
    // Only for a swallow tail: above 0, and short of the 12 in station.
    std::optional<double> swallowDepth;
};

// The station outline a board of `figures` has. Every figure given is met
// within 0.1 mm as Measure reads the outline (the nose's and the tail's
// widths 12 in from the ends, the tail's width as its corner width, the
// wide point as the widest station from the middle), and the board is
// widest in one place, or in two with the asked waist between them: there
// are stations at the 12 in points, at the widest places and the waist,
// and near a round end that the stations leave long.
//
// Refused, in words that name the figure: a figure that is not a number,
// or outside the range given above; a width 12 in from an end for a board
// too short to have one; a waist with a wide point; a tail width, corner
// radius or swallow depth for a tail that has none.
StationResult FromFigures(const BoardFigures& figures);
