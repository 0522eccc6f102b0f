#include "platform/PrintPreviewDialog.h"

#include "platform/HandlerGuard.h"
#include "platform/QtPrinter.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

PrintPreviewDialog::PrintPreviewDialog(QtPrinter& printer, QWidget* parent) : printer_(printer), parent_(parent) {}

void PrintPreviewDialog::Execute(const std::function<QString(Printer&)>& job)
{
    QPrintPreviewDialog dialog(&printer_.Device(), parent_);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    // Qt asks for the pages while the window is built, whenever the paper
    // changes and when the user prints: each time is one handler call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&] { HandlerGuard::run([&] { dialog.setWindowTitle(job(printer_)); }); });
    dialog.exec();
}
