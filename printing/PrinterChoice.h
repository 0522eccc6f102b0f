#pragma once

class Printer;
class SetupDialog;

// The start of every print: the default printer, the orientation of `por`,
// then the set-up dialog. False when the user cancels.
bool ChoosePrinter(Printer& printer, SetupDialog& setupDialog, bool portrait);
