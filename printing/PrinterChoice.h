#pragma once

class Printer;
class SetupDialog;

namespace PrinterChoice {

// The system's default printer, afresh, in the orientation of `por`: a
// printer picked in an earlier dialog is not kept.
void reset(Printer& printer, bool portrait);

// The start of every print: reset, then the set-up dialog. False when the
// user cancels.
bool choose(Printer& printer, SetupDialog& setupDialog, bool portrait);

} // namespace PrinterChoice
