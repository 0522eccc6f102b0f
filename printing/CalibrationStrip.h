// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "printing/OutlinePrint.h"

#include <cstdint>

class Printer;

// A calibration that a tape measure reads to a twentieth of a percent: a
// line of LineMm as the current calibration prints it, across several
// sheets laid end to end as the template's are, with a cross of the
// template's at each end. The tape's length over it against the printed
// one corrects the Width box, the direction the board's length runs in.
namespace CalibrationStrip {

// The line's length at the calibration it is printed with.
constexpr double LineMm = 1000;

// Where the line lies on the row of sheets, in printer dots from the left
// edge of Page 1, the sheets overlapping as the template's do.
struct Strip {
    BoxLength width;      // the Width box it was printed with
    int32_t sheets = 0;   // Page 1 to Page `sheets`, left to right
    int32_t start = 0;    // the first cross
    int32_t length = 0;   // from the first cross to the last, in dots
    double dotsPerMm = 1; // across, as `width` has it

    // From cross to cross, as the calibration prints it: LineMm to a dot.
    double printedMm() const { return length / dotsPerMm; }
};

// The strip on a printable width of `pageWidth` dots that `width` spans:
// the fewest sheets that hold the line with 30 mm to spare at each end,
// the line centred on them.
Strip layOut(int32_t pageWidth, const BoxLength& width);

// Prints the strip on the printer chosen for it, Page 1 first: on each
// sheet its label, the line where it falls, at half the page's height,
// with a tick and its distance every 100 mm, the crosses at its ends, and
// the template's dashed edges and crosses in the strips it shares with its
// neighbours; on Page 1 how to lay, measure and use it.
Strip print(Printer& printer, const Calibration& calibration);

} // namespace CalibrationStrip
