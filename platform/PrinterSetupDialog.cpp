/*
 * Runs the print dialog directly on the printer's own device, so what the user accepts is set
 * there. The result is true only when the dialog was accepted and, for a PDF, an output file is
 * named.
 */
#include "platform/PrinterSetupDialog.h"

#include "platform/QtPrinter.h"

#include <QFileDialog>
#include <QPrintDialog>

PrinterSetupDialog::PrinterSetupDialog(QtPrinter& printer, QWidget* parent) : printer_(printer), parent_(parent) {}

bool PrinterSetupDialog::Execute()
{
    QPrintDialog dialog(&printer_.Device(), parent_);
    // Every job prints all of its pages.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer_.PrintsToPdf() && printer_.OutputFileName().isEmpty()) {
        // A PDF needs a file: ask for one rather than let the job vanish.
        const QString fileName = QFileDialog::getSaveFileName(parent_, QStringLiteral("Save the print as"), QString(),
                                                              QStringLiteral("PDF files (*.pdf)"));
        // Cancelling the file dialog also reports failure, though the choices accepted in the
        // print dialog are already on the device.
        if (fileName.isEmpty())
            return false;
        printer_.SetOutputFileName(fileName);
    }
    return true;
}
