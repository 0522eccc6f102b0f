// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/CurveChain.h"

#include <QString>
#include <optional>
#include <vector>

// A board drawn as shapers take one off: half-widths at stations along it,
// with the nose and the tail shaped apart. Every length is in millimetres.

// The stations one outline holds at most: its record keeps about ten
// besides the ends.
inline constexpr int MaxStations = 10;
// The boards a station outline can be: street decks to paddleboards.
inline constexpr double ShortestBoardMm = 300;
inline constexpr double LongestBoardMm = 4000;
inline constexpr double WidestBoardMm = 1200;
// Stations, and a station and an end, lie at least this far apart: the
// figures are read to 0.1 mm.
inline constexpr double StationGapMm = 0.1;

// The half-width `halfWidth` (from the centre line to the rail) `at` mm
// from the tail's end of the length.
struct Station {
    double at = 0;
    double halfWidth = 0;
    friend bool operator==(const Station&, const Station&) = default;
};

enum class TailKind { Round, Pin, Square, Squash, Swallow };

// How an end that runs across the board between two corners bows: its
// middle `bow` past the corners along the board (below 0 in, towards the
// middle of the board), its curve drawn towards two control points
// `shoulder` farther from the centre line than a third of the way to the
// corners (0 bows it evenly; from minus a sixth of the corners' width, on
// the centre line, on). 0 and 0: straight.
struct EndBow {
    double bow = 0;
    double shoulder = 0;
    friend bool operator==(const EndBow&, const EndBow&) = default;
};

// The tail, the left end. A round tail closes on the centre line square
// across it, a pin tail in a point. The others end in two corners `width`
// apart, where the rails meet the end: a square or squash tail then runs
// across, each corner rounded by `cornerRadius` (a square tail's usually 0
// or nearly), straight unless a square tail with sharp corners bows
// (`across`); a swallow's corners are the tips of its two points, from
// which straight edges run `notchDepth` into the board to meet on the
// centre line.
struct StationTail {
    TailKind kind = TailKind::Round;
    double width = 0;        // Square, Squash, Swallow
    double cornerRadius = 0; // Square, Squash
    double notchDepth = 0;   // Swallow
    EndBow across;           // Square with cornerRadius 0
    // How fast the rail narrows towards the end where it meets the corners,
    // in mm of half-width a mm along the board (below 0 it widens); left
    // out, what the stations give. Held to what keeps the rail from
    // overshooting the corner and the first station.
    std::optional<double> cornerTaper; // Square, Squash, Swallow
    friend bool operator==(const StationTail&, const StationTail&) = default;
};

// Whether the tail ends in corners, and so has a width.
bool HasCorners(TailKind kind);

// Everything a station outline is made from.
struct StationDesign {
    double length = 0;             // ShortestBoardMm to LongestBoardMm
    std::vector<Station> stations; // 1 to MaxStations, from the tail to the nose
    // The nose closes on the centre line: 0 in a point, 1 round (square
    // across the centre line), between them as far between.
    double noseRoundness = 1;
    StationTail tail;
    // Unless it ends in two corners this far apart, as a slider outline's
    // nose does, and runs across between them as a square tail with sharp
    // corners does (noseRoundness is then not used).
    double noseWidth = 0;
    EndBow noseAcross;
    std::optional<double> noseCornerTaper; // as the tail's cornerTaper
    friend bool operator==(const StationDesign&, const StationDesign&) = default;
};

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
