#pragma once

class Printer;
class SetupDialog;

namespace PrinterChoice {

// The start of every print: the default printer, the orientation of `por`,
// then the set-up dialog. False when the user cancels.
bool choose(Printer& printer, SetupDialog& setupDialog, bool portrait);

} // namespace PrinterChoice
