// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PrinterChoice.h"

#include "platform/Dialogs.h"
#include "platform/Printer.h"

void PrinterChoice::reset(Printer& printer, bool portrait)
{
    // An index of -1 selects the system's default printer.
    printer.SetPrinterIndex(-1);
    printer.SetOrientation(portrait ? TPrinterOrientation::poPortrait : TPrinterOrientation::poLandscape);
}

bool PrinterChoice::choose(Printer& printer, Dialogs& dialogs, bool portrait)
{
    // Done before the dialog and not undone here on cancel, so the earlier printer choice is lost
    // either way.
    reset(printer, portrait);
    return dialogs.SetUpPrinter();
}
