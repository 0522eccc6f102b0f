#include "printing/PrinterChoice.h"

#include "platform/Printer.h"
#include "platform/SetupDialog.h"

bool PrinterChoice::choose(Printer& printer, SetupDialog& setupDialog, bool portrait)
{
    // Chosen afresh each time: a printer picked in an earlier dialog is not kept.
    printer.SetPrinterIndex(-1);
    printer.SetOrientation(portrait ? TPrinterOrientation::poPortrait : TPrinterOrientation::poLandscape);
    return setupDialog.Execute();
}
