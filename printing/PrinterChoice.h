// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Dialogs;
class Printer;

namespace PrinterChoice {

// The system's default printer, afresh, in the orientation of `por`: a
// printer picked in an earlier dialog is not kept.
void reset(Printer& printer, bool portrait);

// The start of every print: reset, then the set-up dialog. False when the
// user cancels.
bool choose(Printer& printer, Dialogs& dialogs, bool portrait);

} // namespace PrinterChoice
