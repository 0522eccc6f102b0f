#pragma once
#include "platform/SetupDialog.h"

class QWidget;
class QtPrinter;

// The system's print dialog on the program's printer: the printer, paper,
// orientation and, for a PDF, the output file chosen there apply to the
// next job.
class PrinterSetupDialog : public SetupDialog {
public:
    PrinterSetupDialog(QtPrinter& printer, QWidget* parent);

    bool Execute() override;

private:
    QtPrinter& printer_;
    QWidget* parent_;
};
