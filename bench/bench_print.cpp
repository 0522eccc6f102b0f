// SPDX-License-Identifier: GPL-3.0-or-later
// "Print outline" of the default board to a PDF file, as the print command
// runs it where no printer is installed: A4 with margins of 14 pt at the
// sides and 17 pt at top and bottom, calibration boxes 200 x 285 mm, 8
// pages at 1200 dots per inch.
//
// Baseline, in the same run: BM_PrintBarePdfWriter prints the same pages
// through the same PrintOutline and DrawOutlinePage onto a bare QPdfWriter
// with the same page layout and resolution, its font set directly to the
// pixel size the printer ends up with. The difference between the two rows
// is what the printer layer adds to a job.
//
// Argument 1 empties Qt's cache of loaded fonts before each job (outside the
// timing), as a job finds it in a program that has not printed for a while:
// every font size a job asks for is then loaded through fontconfig and
// FreeType. Argument 0 repeats jobs with the cache as the last job left it.
#include "platform/Dialogs.h"
#include "platform/PainterCanvas.h"
#include "platform/QtPrinter.h"
#include "printing/OutlinePrint.h"
#include "printing/PrinterChoice.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kDotsPerInch = 1200;

QPageLayout printLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(14, 17, 14, 17), QPageLayout::Point);
}

// What the calibration boxes hold.
constexpr Calibration kBoxes{200, 285};

// The print dialog confirmed, with the A4 layout and a PDF file where a
// printer is given. The default board is 8 sheets: no question is asked,
// and none is answered.
class ChoosePdf : public Dialogs {
public:
    ChoosePdf(QtPrinter* printer = nullptr, const QString& fileName = {}) : printer_(printer), fileName_(fileName) {}
    bool SetUpPrinter() override
    {
        if (printer_) {
            printer_->SetPageLayout(printLayout());
            printer_->SetOutputFileName(fileName_);
        }
        return true;
    }
    bool Preview(const std::function<PreviewPages(Printer&)>&) override { return false; }
    bool Ask(const QString&) override { return false; }

private:
    QtPrinter* printer_;
    QString fileName_;
};

// "Print outline" as the command runs it once the boxes are read: the
// printer chosen, then the sheets.
void printOutline(Printer& printer, Dialogs& dialogs, const PrintedBoard& board, Outline& printPoints)
{
    if (PrinterChoice::choose(printer, dialogs, true))
        OutlinePrint::print(printer, dialogs, kBoxes, board, printPoints);
}

PrintedBoard defaultBoard()
{
    PrintedBoard board;
    board.outlinePoints = ComputeOutline(Sliders{});
    board.description = DescriptionLines{QStringLiteral("Board nr 7"), QString(), QString(), QString()};
    return board;
}

// A Printer that is nothing but a QPdfWriter and a painter with a fixed font.
class BarePdfPrinter : public Printer {
public:
    BarePdfPrinter(const QString& fileName, int fontPixels) : fileName_(fileName), fontPixels_(fontPixels) {}

    void SetPrinterIndex(int) override {}
    void SetOrientation(TPrinterOrientation) override {}
    TPrinterOrientation Orientation() const override { return TPrinterOrientation::poPortrait; }
    int PageWidth() const override { return width_; }
    int PageHeight() const override { return height_; }

    void BeginDoc() override
    {
        writer_ = std::make_unique<QPdfWriter>(fileName_);
        writer_->setResolution(kDotsPerInch);
        writer_->setPageLayout(printLayout());
        painter_ = std::make_unique<QPainter>(writer_.get());
        QFont font(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(fontPixels_);
        painter_->setFont(font);
        canvas_ = std::make_unique<PainterCanvas>(*painter_);
    }
    void NewPage() override { writer_->newPage(); }
    void EndDoc() override
    {
        canvas_.reset();
        painter_->end();
        painter_.reset();
        writer_.reset();
    }
    void Abort() override { EndDoc(); }
    ::Canvas& Canvas() override { return *canvas_; }

    // The printable area of the layout, as the PDF printer reports it.
    void setPageSize(int width, int height)
    {
        width_ = width;
        height_ = height;
    }

private:
    QString fileName_;
    int fontPixels_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<PainterCanvas> canvas_;
};

void emptyFontCache(benchmark::State& state)
{
    if (state.range(0) == 0)
        return;
    state.PauseTiming();
    QFont::cleanup(); // Qt's per-thread font engine cache; made anew on the next use
    state.ResumeTiming();
}

void BM_PrintDefaultBoard(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
    const PrintedBoard board = defaultBoard();
    for (auto _ : state) {
        emptyFontCache(state);
        QtPrinter printer;
        ChoosePdf dialogs(&printer, pdf);
        Outline printPoints{};
        printOutline(printer, dialogs, board, printPoints);
        benchmark::DoNotOptimize(printPoints);
    }
}

void BM_PrintBarePdfWriter(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
    const PrintedBoard board = defaultBoard();
    // The page size and the font the printer uses, found once outside the
    // timed loop.
    int width = 0, height = 0, fontPixels = 0;
    {
        QtPrinter printer;
        ChoosePdf dialogs(&printer, dir.filePath(QStringLiteral("probe.pdf")));
        dialogs.SetUpPrinter();
        width = printer.PageWidth();
        height = printer.PageHeight();
        printer.BeginDoc();
        const int textHeight = printer.Canvas().TextHeight(QStringLiteral("H"));
        printer.EndDoc();
        QFont font(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        QPdfWriter probe(dir.filePath(QStringLiteral("probe2.pdf")));
        probe.setResolution(kDotsPerInch);
        for (fontPixels = 1; fontPixels < 1000; ++fontPixels) {
            font.setPixelSize(fontPixels);
            if (QFontMetrics(font, &probe).height() >= textHeight)
                break;
        }
    }
    ChoosePdf confirm;
    for (auto _ : state) {
        emptyFontCache(state);
        BarePdfPrinter printer(pdf, fontPixels);
        printer.setPageSize(width, height);
        Outline printPoints{};
        printOutline(printer, confirm, board, printPoints);
        benchmark::DoNotOptimize(printPoints);
    }
    state.counters["font_px"] = fontPixels;
}

} // namespace

BENCHMARK(BM_PrintDefaultBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintBarePdfWriter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
