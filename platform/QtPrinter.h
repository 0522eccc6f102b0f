#pragma once
#include "platform/Printer.h"

#include <QPageLayout>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;
class PainterCanvas;

// The printer service on QPrinter. The default printer is the system's; on
// a machine without one the output is a PDF file at 1200 dots per inch.
class QtPrinter : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    // -1 the default printer, 0 to n-1 the installed printers by name order.
    void SetPrinterIndex(int index) override;
    void SetOrientation(TPrinterOrientation orientation) override;
    TPrinterOrientation Orientation() const override;
    int PageWidth() const override;
    int PageHeight() const override;

    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;

    ::Canvas& Canvas() override;

    bool PrintsToPdf() const;
    QString OutputFileName() const;
    void SetOutputFileName(const QString& fileName);
    QPageLayout PageLayout() const;
    void SetPageLayout(const QPageLayout& layout);

    // The device itself, for the set-up dialog to work on.
    QPrinter& Device() { return *printer_; }

private:
    void CheckPrinting(bool printing) const;
    void CloseJob();

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<PainterCanvas> canvas_;
};
