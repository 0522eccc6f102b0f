#include "printing/PrinterChoice.h"

#include "platform/Printer.h"
#include "platform/SetupDialog.h"

void PrinterChoice::reset(Printer& printer, bool portrait)
{
    printer.SetPrinterIndex(-1);
    printer.SetOrientation(portrait ? TPrinterOrientation::poPortrait : TPrinterOrientation::poLandscape);
}

bool PrinterChoice::choose(Printer& printer, SetupDialog& setupDialog, bool portrait)
{
    reset(printer, portrait);
    return setupDialog.Execute();
}
