// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Printer.h"

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <memory>

class QPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class PainterCanvas;

// The printer service on QPrinter. The default printer is the system's; on
// a machine without one the output is a PDF file at 1200 dots per inch. A
// PDF file is written beside its target and takes the target's place only
// once the whole job is on disk: a job that fails leaves no file behind and
// an earlier file of that name as it was.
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
    // The printer chosen, by the system's name for it; empty when the job
    // goes into a PDF file.
    QString PrinterName() const;
    // Files a PDF job must never be written over, whatever link leads to
    // them: the catalogue and its journal.
    void SetKeptFiles(const QStringList& files);
    QStringList KeptFiles() const { return kept_; }
    QString OutputFileName() const;
    void SetOutputFileName(const QString& fileName);
    QPageLayout PageLayout() const;
    void SetPageLayout(const QPageLayout& layout);

    // The device itself, for the set-up dialog to work on.
    QPrinter& Device() { return *printer_; }

private:
    class PdfFile;

    void CheckPrinting(bool printing) const;
    // True when the job goes into a PDF file, not to a printer or a preview.
    bool WritesPdfFile() const;
    QPaintDevice& OpenPdfFile();
    static void CommitPdfFile(std::unique_ptr<PdfFile> file);
    void CloseJob();

    std::unique_ptr<QPrinter> printer_;
    QStringList kept_;
    // A PDF job's file and the writer on it.
    std::unique_ptr<PdfFile> file_;
    std::unique_ptr<QPdfWriter> pdf_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<PainterCanvas> canvas_;
};
