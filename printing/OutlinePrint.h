#pragma once
#include "design/Outline.h"
#include "printing/OutlinePage.h"

class CalibrationBoxes;
class Printer;
class SetupDialog;

namespace OutlinePrint {

// "Print outline": the board at full size, one design unit as 2 mm once the
// printer is calibrated, in one row of overlapping sheets labelled from
// "Page N" down to "Page 1". `printPoints` is filled from `outlinePoints`
// and left at the last sheet's position. Nothing is printed, and neither
// calibration box is read, when the user cancels the set-up dialog. A box
// that does not hold a whole number raises EConvertError before any job.
void print(Printer& printer, SetupDialog& setupDialog, const CalibrationBoxes& boxes, const Outline& outlinePoints,
           const Sliders& sliders, const DescriptionLines& description, Outline& printPoints);

} // namespace OutlinePrint
