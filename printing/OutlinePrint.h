// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"
#include "design/Units.h"
#include "printing/OutlinePage.h"
#include "printing/SheetGrid.h"

class Dialogs;
class Printer;

// A length typed in a "Calibrate" box: whole millimetres, or tenths of a
// millimetre where the box holds a decimal. A whole number is scaled with
// exactly the integers it always was; tenths reach the scaling as tenths
// over ten times the dots, the same ratio, finer.
struct BoxLength {
    constexpr BoxLength(int32_t wholeMm = 0) : count(wholeMm) {}
    static constexpr BoxLength tenths(int32_t tenthsOfMm)
    {
        BoxLength length(tenthsOfMm);
        length.perMm = 10;
        return length;
    }

    int32_t count = 0; // in 1/perMm of a millimetre
    int32_t perMm = 1; // 1, or 10 for tenths

    double mm() const { return double(count) / perMm; }
    // As the user would type it: "203", "202.8".
    QString text() const;
    friend bool operator==(const BoxLength&, const BoxLength&) = default;
};

// The printable area the user measured on the calibration page: what the
// "Calibrate" boxes hold.
struct Calibration {
    BoxLength width = 203;
    BoxLength height = 282;
};

// What a print adds to the sheets beyond the outline and its marks, or
// leaves out. As set here, the sheets are drawn as they always were.
struct PrintOptions {
    // The hatching and the control-point lines; without them only the
    // outline, the centre line, the labels and the marks are printed.
    bool constructionLines = true;
    // Ticks along the centre line with the distance from the left end and
    // the half-width there (Stations).
    bool stations = false;
    // The line on Page 1 that tells how the sheets lie together (AssemblyMap).
    bool assemblyMap = false;
    // What the stations are measured in.
    Units units = Units::Millimetres;
    // The sheets of the first row with nothing to cut are left out as well
    // as those of the rows added below it (SheetGrid).
    bool skipEmptySheets = false;
};

// What a full-size print shows: the outline of the latest redraw, the
// sliders it was computed from, and the design's description; or, where
// the sliders hold a station outline (`Stations`), that outline at true
// size.
struct PrintedBoard {
    Outline outlinePoints{};
    Sliders sliders;
    DescriptionLines description;
    // Only the sheets from the left end to the middle: the outline is
    // mirror-symmetric about its mid-length, so half of it makes the template.
    // With the ends apart it is not, nor is a station outline whose nose and
    // tail differ, and the whole length is printed.
    bool halfLength = false;
    PrintOptions options{};
};

namespace OutlinePrint {

// A job of more sheets than this is printed only when the user says so.
constexpr int32_t SheetsWithoutQuestion = 25;

// "Print outline" on the printer chosen for it: the board at full size, one
// design unit as 2 mm once the printer is calibrated, in a row of
// overlapping sheets labelled from "Page N" down to "Page 1", and more rows
// below it where the half outline below the centre line needs them
// (SheetGrid), less the sheets with nothing to cut, each sheet with the marks that lay it together with its
// neighbours and the lowest Page 1 printed with the scale check.
// A station outline is laid over the sheets the same way, as long and as
// wide as it is (its tail's end on Page 1 however long the board), with its
// centre line and stations but none of a slider outline's construction
// lines. For a slider outline `printPoints` is filled from the outline and
// left at the last sheet's position; a station outline leaves it alone.
// Nothing is printed when the user answers no to the question that a job
// of more than SheetsWithoutQuestion sheets asks first. True when the job
// was printed.
bool print(Printer& printer, Dialogs& dialogs, const Calibration& calibration, const PrintedBoard& board,
           Outline& printPoints);

// The print preview: exactly the sheets that print() gives, on the paper
// chosen in the preview, titled with the number of sheets (and their rows),
// shown with the map of how they lie together, and printed from there.
// True when the user printed from the preview. A large job is asked about before the preview
// opens.
bool preview(Printer& printer, Dialogs& dialogs, const Calibration& calibration, const PrintedBoard& board,
             Outline& printPoints);

// How the sheets of the job lie on the printer's paper as it is set now:
// for the preview to show with AssemblyMap.
SheetGrid sheets(const Printer& printer, const Calibration& calibration, const PrintedBoard& board);

} // namespace OutlinePrint
