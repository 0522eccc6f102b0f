// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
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
