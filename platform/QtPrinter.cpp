// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtPrinter.h"

#include "platform/PainterCanvas.h"
#include "platform/SystemReason.h"
#include "platform/UserError.h"
#include "platform/WriteTarget.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace {

constexpr int PdfDotsPerInch = 1200;
// The printed pages stack lines of text 100 dots apart.
constexpr int LineStepDots = 100;

// The surface's default font: the system's sans-serif at 9 pt, made
// smaller where its lines would be taller than the step between printed
// lines, so that no line of text covers the one above it: the largest pixel
// size up to 9 pt whose lines fit.
//
// Every size asked for is a font loaded through fontconfig and FreeType, so
// the size is taken from the metrics at 9 pt, not searched for: a line's
// height grows in proportion to the pixel size, give or take the rounding of
// ascent and descent, so the scaled size is checked and, where rounding left
// it a pixel off, moved by single pixels (one step in practice).
void useDefaultFont(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    auto heightAt = [device](QFont font, int pixels) {
        font.setPixelSize(pixels);
        return QFontMetrics(font, device).height();
    };
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    const int largest = qRound(9.0 * device->logicalDpiY() / 72);
    int pixels = largest;
    const int height = heightAt(font, pixels);
    if (height > LineStepDots) {
        pixels = qMax(1, largest * LineStepDots / height);
        if (heightAt(font, pixels) > LineStepDots) {
            do
                --pixels;
            while (pixels > 1 && heightAt(font, pixels) > LineStepDots);
        } else {
            while (pixels + 1 < largest && heightAt(font, pixels + 1) <= LineStepDots)
                ++pixels;
        }
    }
    font.setPixelSize(pixels);
    painter.setFont(font);
}

std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    if (!system.isNull())
        return std::make_unique<QPrinter>(system, QPrinter::HighResolution);
    // No printer is set up: the output is a PDF file, which serves as the
    // full-size template just as well.
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setResolution(PdfDotsPerInch);
    return pdf;
}

} // namespace

// A PDF file written beside its target. Unbuffered, so that every write
// reaches the file, or fails where QSaveFile keeps the failure; a write that
// takes only part of its bytes goes on with the rest, so that a full disk
// shows as an error rather than as a short write nobody looks at.
class QtPrinter::PdfFile : public QSaveFile {
public:
    // Written at `target`, resolved from the name the user gave, `shown`.
    PdfFile(const QString& target, const QString& shown) : QSaveFile(target), shown_(shown) {}

    QString shownName() const { return shown_; }

    // Why the first failed write failed; commit() forgets it.
    QString writeFailure() const { return writeFailure_; }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        qint64 written = 0;
        while (written < length) {
            const qint64 step = QSaveFile::writeData(data + written, length - written);
            if (step <= 0) {
                if (writeFailure_.isEmpty())
                    writeFailure_ = errorString();
                return -1;
            }
            written += step;
        }
        return written;
    }

private:
    QString shown_;
    QString writeFailure_;
};

QtPrinter::QtPrinter() : printer_(defaultPrinter()) {}

QtPrinter::~QtPrinter()
{
    CloseJob();
}

void QtPrinter::CheckPrinting(bool printing) const
{
    if (printing && !painter_)
        throw UserError(QStringLiteral("Printing not in progress"));
    if (!printing && painter_)
        throw UserError(QStringLiteral("Printing in progress"));
}

void QtPrinter::SetPrinterIndex(int index)
{
    CheckPrinting(false);
    std::unique_ptr<QPrinter> chosen;
    if (index == -1) {
        // A fresh device, so that nothing chosen in an earlier dialog stays.
        chosen = defaultPrinter();
    } else {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (index < 0 || index >= printers.size())
            throw UserError(QStringLiteral("Printer index out of range"));
        chosen = std::make_unique<QPrinter>(printers[index], QPrinter::HighResolution);
    }
    if (!chosen->isValid())
        throw UserError(QStringLiteral("There is no default printer currently selected"));
    printer_ = std::move(chosen);
}

void QtPrinter::SetOrientation(TPrinterOrientation orientation)
{
    CheckPrinting(false);
    printer_->setPageOrientation(orientation == TPrinterOrientation::poPortrait ? QPageLayout::Portrait
                                                                                : QPageLayout::Landscape);
}

TPrinterOrientation QtPrinter::Orientation() const
{
    return printer_->pageLayout().orientation() == QPageLayout::Portrait ? TPrinterOrientation::poPortrait
                                                                         : TPrinterOrientation::poLandscape;
}

int QtPrinter::PageWidth() const
{
    return printer_->width();
}

int QtPrinter::PageHeight() const
{
    return printer_->height();
}

bool QtPrinter::WritesPdfFile() const
{
    // A preview draws on the same device through an engine of its own.
    return PrintsToPdf() && printer_->paintEngine()->type() == QPaintEngine::Pdf;
}

QPaintDevice& QtPrinter::OpenPdfFile()
{
    const QString target = printer_->outputFileName();
    // QPainter::begin on a PDF without a file name only logs a warning; the
    // user must learn that nothing was printed.
    if (target.isEmpty())
        throw UserError(QStringLiteral("No file name was given for the PDF output; nothing was printed"));
    // The file is written beside the target and renamed over whatever the
    // path leads to: only a new file or a regular file of the user's.
    // The file checked is the file written: the path resolved once.
    const WriteTarget resolved = ResolveWriteTarget(target, kept_);
    QString refused = resolved.refused;
    if (refused.isEmpty() && QFileInfo(resolved.path).isDir())
        refused = QStringLiteral("it is a folder, not a file, and was left as it was");
    if (!refused.isEmpty())
        throw UserError(QStringLiteral("Cannot write the PDF file %1: %2. Nothing was printed.").arg(target, refused));
    auto file = std::make_unique<PdfFile>(resolved.path, target);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw UserError(QStringLiteral("Cannot write the PDF file %1").arg(target));
    // QPrinter's own PDF output ignores failed writes; QSaveFile keeps them.
    auto pdf = std::make_unique<QPdfWriter>(file.get());
    pdf->setResolution(printer_->resolution());
    pdf->setPageLayout(printer_->pageLayout());
    pdf->setTitle(printer_->docName());
    pdf->setCreator(printer_->creator());
    pdf->setPdfVersion(printer_->pdfVersion());
    // The job was laid out on the printer's page: the file must have it.
    if (pdf->width() != PageWidth() || pdf->height() != PageHeight())
        throw UserError(QStringLiteral("Cannot write the PDF file %1 on the chosen paper").arg(target));
    file_ = std::move(file);
    pdf_ = std::move(pdf);
    return *pdf_;
}

void QtPrinter::CommitPdfFile(std::unique_ptr<PdfFile> file)
{
    const auto failed = [&](const QString& reason) {
        return UserError(
            QStringLiteral("Cannot write the PDF file %1: %2. Nothing was saved.").arg(file->shownName(), reason));
    };
    // QSaveFile::commit passes over a failed flush to the disk.
    if (::fsync(file->handle()) != 0)
        throw failed(systemReason(errno));
    // A file not committed is removed when it goes.
    if (!file->writeFailure().isEmpty())
        throw failed(file->writeFailure());
    if (!file->commit())
        throw failed(file->errorString());
}

void QtPrinter::BeginDoc()
{
    CheckPrinting(false);
    QPaintDevice& device = WritesPdfFile() ? OpenPdfFile() : static_cast<QPaintDevice&>(*printer_);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&device)) {
        CloseJob();
        if (PrintsToPdf())
            throw UserError(QStringLiteral("Cannot write the PDF file %1").arg(printer_->outputFileName()));
        throw UserError(QStringLiteral("Cannot start printing on %1").arg(printer_->printerName()));
    }
    useDefaultFont(*painter);
    painter_ = std::move(painter);
    canvas_ = std::make_unique<PainterCanvas>(*painter_);
}

void QtPrinter::NewPage()
{
    CheckPrinting(true);
    if (!(pdf_ ? pdf_->newPage() : printer_->newPage()))
        throw UserError(QStringLiteral("Cannot start a new page on the printer"));
}

void QtPrinter::EndDoc()
{
    CheckPrinting(true);
    canvas_.reset();
    const bool written = painter_->end();
    painter_.reset();
    pdf_.reset();
    if (file_)
        CommitPdfFile(std::exchange(file_, nullptr));
    if (!written)
        throw UserError(QStringLiteral("The print job could not be finished"));
}

void QtPrinter::Abort()
{
    if (!painter_)
        return;
    if (file_)
        file_->cancelWriting();
    else
        printer_->abort();
    CloseJob();
}

void QtPrinter::CloseJob()
{
    canvas_.reset();
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    pdf_.reset();
    // A file not committed is removed with its writer.
    file_.reset();
}

Canvas& QtPrinter::Canvas()
{
    CheckPrinting(true);
    return *canvas_;
}

bool QtPrinter::PrintsToPdf() const
{
    return printer_->outputFormat() == QPrinter::PdfFormat;
}

QString QtPrinter::OutputFileName() const
{
    return printer_->outputFileName();
}

void QtPrinter::SetOutputFileName(const QString& fileName)
{
    CheckPrinting(false);
    printer_->setOutputFileName(fileName);
}

QString QtPrinter::PrinterName() const
{
    return PrintsToPdf() ? QString() : printer_->printerName();
}

void QtPrinter::SetKeptFiles(const QStringList& files)
{
    kept_ = files;
}

QPageLayout QtPrinter::PageLayout() const
{
    return printer_->pageLayout();
}

void QtPrinter::SetPageLayout(const QPageLayout& layout)
{
    CheckPrinting(false);
    if (!printer_->setPageLayout(layout))
        throw UserError(QStringLiteral("The printer does not accept this paper layout"));
}
