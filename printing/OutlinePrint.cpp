// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/OutlinePrint.h"

#include "design/BoardCurve.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "printing/AssemblyMap.h"
#include "printing/AssemblyMarks.h"
#include "printing/ScaleCheck.h"
#include "printing/Sheet.h"
#include "printing/SheetGrid.h"
#include "printing/Stations.h"

namespace {

// How a job lays the outline over its sheets.
struct Sheets {
    Calibration calibration; // the one the job was computed from
    SheetGrid grid;
    bool halfLength = false;
};

// Scales the outline to the printer's page and places it for the first
// sheet of the whole print.
Sheets layOut(const Printer& printer, const Calibration& calibration, const PrintedBoard& board, Outline& printPoints)
{
    Sheets sheets;
    sheets.calibration = calibration;
    // Half the length makes the template only of an outline that mirrors
    // itself about its mid-length: not with the ends apart.
    sheets.halfLength = board.halfLength && !board.sliders.Tail.Apart;
    const BoxLength& width = calibration.width;
    const BoxLength& height = calibration.height;
    ScaleOutline(board.outlinePoints, printPoints, width.count, printer.PageWidth() * width.perMm, height.count,
                 printer.PageHeight() * height.perMm, board.sliders);
    sheets.grid = LayOutSheets(printPoints, printer.PageWidth(), printer.PageHeight(), sheets.halfLength,
                               board.options.skipEmptySheets);
    return sheets;
}

// A large job prints only when the user says yes to its sheet count and
// the calibration it comes from.
bool mayPrint(Dialogs& dialogs, const Sheets& sheets)
{
    const SheetGrid& grid = sheets.grid;
    if (grid.sheets() <= OutlinePrint::SheetsWithoutQuestion)
        return true;
    const QString rows =
        grid.rows > 1 ? QStringLiteral(", in %1 rows of %2").arg(grid.rows).arg(grid.printed) : QString();
    return dialogs.Ask(QStringLiteral("Printing this %1 takes %2 of paper%3.\n\n"
                                      "The count comes from the calibration: Width %4 mm and Height %5 mm for the "
                                      "printable area. If a calibration box is mistyped, answer No and correct it.\n\n"
                                      "Print all %2?")
                           .arg(sheets.halfLength ? QStringLiteral("half-length template") : QStringLiteral("outline"),
                                AssemblyMap::total(grid), rows)
                           .arg(sheets.calibration.width.text(), sheets.calibration.height.text()));
}

// What every sheet of a job draws alike.
struct JobDrawing {
    const PrintedBoard& board;
    std::vector<Station> stations;
    double extentLeftMm = 0;
    // The tape's check between the first and the last tick on the paper.
    QString tapeLine;
};

void drawSheet(Canvas& canvas, const Sheets& sheets, const Sheet& sheet, const JobDrawing& job,
               const Outline& printPoints)
{
    const PrintOptions& options = job.board.options;
    AssemblyMarks::drawBeneath(canvas, sheet, printPoints, sheets.halfLength);
    // The scale check in the corner that no printed neighbour covers; the
    // map and the tape on the top Page 1 that prints.
    const SheetGrid& grid = sheets.grid;
    if (sheet.number == 1 && sheet.row == grid.lastRowPrinting(1))
        ScaleCheck::draw(canvas, sheet);
    const bool top = sheet.number == 1 && sheet.row == grid.firstRowPrinting(1);
    if (options.assemblyMap && top)
        AssemblyMap::draw(canvas, grid);
    // Under the label and the map's line.
    if (top && !job.tapeLine.isEmpty())
        canvas.TextOut(100, 100 + canvas.TextHeight(QStringLiteral("H")) * 3, job.tapeLine);
    OutlinePage::draw(canvas, printPoints, sheet.label(), job.board.description, options.constructionLines);
    if (options.stations) {
        Stations::draw(canvas, sheet, printPoints, job.stations, job.extentLeftMm, options.units);
        OutlinePage::drawOutline(canvas, printPoints);
    }
    AssemblyMarks::drawAbove(canvas, sheet, printPoints);
}

// The stations whose ticks the sheets carry: a half-length template ends
// near the middle. In the dots of Page 1, Page `printed` ends at
// (printed - 1) x (PageWidth - overlap) + PageWidth.
std::vector<Station> onPaper(const JobDrawing& job, const Sheet& sheet, const SheetGrid& grid, const Outline& placed)
{
    const int32_t left = grid.onSheet(placed, 1, 1)[0].X;
    const int32_t end = (grid.printed - 1) * grid.stepAcross() + grid.pageWidth;
    std::vector<Station> printed;
    for (const Station& station : job.stations)
        if (left + sheet.across(job.extentLeftMm + station.at) < end)
            printed.push_back(station);
    return printed;
}

// The job: row by row from the top, the sheets of each row from Page
// `printed` down to Page 1, each drawn where the outline falls on it, but
// for those left out.
void printSheets(Printer& printer, const Sheets& sheets, const PrintedBoard& board, Outline& printPoints)
{
    const SheetGrid& grid = sheets.grid;
    JobDrawing job{board, {}, 0, {}};
    Sheet sheet{0,
                grid.printed,
                grid.pageWidth,
                grid.pageHeight,
                grid.overlap,
                grid.pageWidth / sheets.calibration.width.mm(),
                grid.pageHeight / sheets.calibration.height.mm(),
                1,
                grid.rows};
    const Outline placed = printPoints;
    if (board.options.stations) {
        const BoardCurve curve(board.outlinePoints);
        job.stations = Stations::along(curve, board.options.units);
        job.extentLeftMm = curve.extent().left;
        job.tapeLine = Stations::tapeLine(onPaper(job, sheet, grid, placed), board.options.units);
    }

    printer.BeginDoc();
    try {
        int64_t left = grid.sheets();
        for (sheet.row = 1; sheet.row <= grid.rows && grid.printed > 0; ++sheet.row) {
            printPoints = grid.onSheet(placed, sheet.row, grid.printed);
            for (sheet.number = grid.printed; sheet.number >= 1; --sheet.number) {
                if (grid.prints(sheet.row, sheet.number)) {
                    drawSheet(printer.Canvas(), sheets, sheet, job, printPoints);
                    if (--left > 0)
                        printer.NewPage();
                }
                for (TPoint& p : printPoints)
                    p.X += grid.stepAcross();
            }
        }
    } catch (...) {
        // A printer failing half-way must not leave its job open for the next print.
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}

PreviewPages previewPages(const Sheets& sheets)
{
    return {QStringLiteral("Print preview: %1%2")
                .arg(AssemblyMap::count(sheets.grid),
                     sheets.halfLength ? QStringLiteral(", half-length template") : QString()),
            QStringList{AssemblyMap::line(sheets.grid), AssemblyMap::notPrinted(sheets.grid)}
                .join(QLatin1Char(' '))
                .trimmed(),
            AssemblyMap::cells(sheets.grid)};
}

} // namespace

QString BoxLength::text() const
{
    return perMm == 1 ? QString::number(count) : QString::number(mm(), 'f', 1);
}

bool OutlinePrint::print(Printer& printer, Dialogs& dialogs, const Calibration& calibration, const PrintedBoard& board,
                         Outline& printPoints)
{
    const Sheets sheets = layOut(printer, calibration, board, printPoints);
    if (!mayPrint(dialogs, sheets))
        return false;
    printSheets(printer, sheets, board, printPoints);
    return true;
}

bool OutlinePrint::preview(Printer& printer, Dialogs& dialogs, const Calibration& calibration,
                           const PrintedBoard& board, Outline& printPoints)
{
    if (!mayPrint(dialogs, layOut(printer, calibration, board, printPoints)))
        return false;
    // The paper may change in the preview: each time, the job is laid out
    // afresh on the page it is drawn on.
    return dialogs.Preview([&](Printer& device) {
        const Sheets sheets = layOut(device, calibration, board, printPoints);
        printSheets(device, sheets, board, printPoints);
        return previewPages(sheets);
    });
}

SheetGrid OutlinePrint::sheets(const Printer& printer, const Calibration& calibration, const PrintedBoard& board)
{
    Outline printPoints{};
    return layOut(printer, calibration, board, printPoints).grid;
}
