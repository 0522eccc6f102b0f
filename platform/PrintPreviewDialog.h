#pragma once
#include "platform/PreviewDialog.h"

class QWidget;
class QtPrinter;

// Qt's print preview on the program's printer: the pages are drawn on the
// printer's own device, and the paper chosen in the window and the output
// chosen when printing from it apply to that printer.
class PrintPreviewDialog : public PreviewDialog {
public:
    PrintPreviewDialog(QtPrinter& printer, QWidget* parent);

    void Execute(const std::function<QString(Printer&)>& job) override;

private:
    QtPrinter& printer_;
    QWidget* parent_;
};
