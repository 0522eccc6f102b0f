#pragma once

class CalibrationBoxes;
class Printer;
class SetupDialog;

namespace CalibrationPage {

// "Calibrate Printer": one page with centre lines over the whole printable
// area, a mark where each meets the edge, the values the boxes hold now and
// the instructions. The box texts are printed as they stand. Nothing is
// printed when the user cancels the set-up dialog.
void print(Printer& printer, SetupDialog& setupDialog, const CalibrationBoxes& boxes);

} // namespace CalibrationPage
