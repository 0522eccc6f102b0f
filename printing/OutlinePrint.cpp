// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/OutlinePrint.h"

#include "design/BoardCurve.h"
#include "design/StationOutline.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "printing/AssemblyMap.h"
#include "printing/AssemblyMarks.h"
#include "printing/ScaleCheck.h"
#include "printing/Sheet.h"
#include "printing/SheetGrid.h"
#include "printing/Stations.h"

#include <cmath>
#include <optional>

namespace {

// Where ScaleOutline puts a slider outline's centre line before the sheets
// are laid out, 80 design units down: a station outline's lies there too,
// so that both kinds take their rows alike.
constexpr double CentreLineDownMm = 160;

// How a job lays the outline over its sheets.
struct Sheets {
    Calibration calibration; // the one the job was computed from
    SheetGrid grid;
    bool halfLength = false;
    // The outline on Page N of the first row.
    SheetOutline placed;
    // The stations, where the job carries them, from the board's left end,
    // which lies `extentLeftMm` from its x = 0.
    std::vector<Station> stations;
    double extentLeftMm = 0;
};

// The station outline the design is; none for a slider design, nor for a
// station design that cannot be made, which prints as the sliders that
// stand for it, as DesignCurve draws it.
std::optional<CurveChain> stationCurve(const Sliders& design)
{
    if (design.Stations)
        if (StationResult made = StationOutline::make(*design.Stations))
            return made.outline->curve();
    return std::nullopt;
}

// Whether a station outline is its own mirror image about its mid-length,
// its half-widths alike at mirrored places to well within the cut line's
// pen: only then does half of it make the template.
bool mirrorsItself(const CurveChain& curve)
{
    constexpr int Places = 400;
    constexpr double ToleranceMm = 0.05;
    const double length = curve.length();
    for (int k = 0; k <= Places / 2; ++k) {
        const double at = length * k / Places;
        if (std::abs(curve.halfWidthAt(at) - curve.halfWidthAt(length - at)) > ToleranceMm)
            return false;
    }
    return true;
}

// Scales the outline to the printer's page and places it for the first
// sheet of the whole print: a slider outline through ScaleOutline, which
// leaves it in `printPoints`; a station outline at true size in the dots
// the calibration gives.
Sheets layOut(const Printer& printer, const Calibration& calibration, const PrintedBoard& board, Outline& printPoints)
{
    Sheets sheets;
    sheets.calibration = calibration;
    const BoxLength& width = calibration.width;
    const BoxLength& height = calibration.height;
    const std::optional<CurveChain> station = stationCurve(board.sliders);
    if (station) {
        sheets.halfLength = board.halfLength && mirrorsItself(*station);
        const double across = printer.PageWidth() / width.mm();
        const double down = printer.PageHeight() / height.mm();
        sheets.placed = SheetOutline::ofChain(*station, across, down, RoundHalfEven(CentreLineDownMm * down));
    } else {
        // Half the length makes the template only of an outline that mirrors
        // itself about its mid-length: not with the ends apart.
        sheets.halfLength = board.halfLength && !board.sliders.Tail.Apart;
        ScaleOutline(board.outlinePoints, printPoints, width.count, printer.PageWidth() * width.perMm, height.count,
                     printer.PageHeight() * height.perMm, board.sliders);
        sheets.placed = SheetOutline::ofSliders(printPoints);
    }
    // A station outline's tail is on Page 1 however long the board; a slider
    // outline keeps the sheets it has always had.
    sheets.grid = LayOutSheets(sheets.placed, printer.PageWidth(), printer.PageHeight(), sheets.halfLength,
                               board.options.skipEmptySheets, station.has_value());
    if (sheets.placed.sliderPoints)
        printPoints = sheets.placed.sliderOutline();
    if (board.options.stations) {
        const CurveChain curve = station ? *station : BoardCurve(board.outlinePoints);
        sheets.stations = Stations::along(curve, board.options.units);
        sheets.extentLeftMm = curve.extent().left;
    }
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
    // The tape's check between the first and the last tick on the paper.
    QString tapeLine;
};

void drawSheet(Canvas& canvas, const Sheets& sheets, const Sheet& sheet, const JobDrawing& job,
               const SheetOutline& outline)
{
    const PrintOptions& options = job.board.options;
    AssemblyMarks::drawBeneath(canvas, sheet, outline, sheets.halfLength);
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
    OutlinePage::draw(canvas, outline, sheet.label(), job.board.description, options.constructionLines);
    if (options.stations) {
        Stations::draw(canvas, sheet, outline, sheets.stations, sheets.extentLeftMm, options.units);
        OutlinePage::drawOutline(canvas, outline);
    }
    AssemblyMarks::drawAbove(canvas, sheet, outline);
}

// The stations whose ticks the sheets carry: a half-length template ends
// near the middle. In the dots of Page 1, Page `printed` ends at
// (printed - 1) x (PageWidth - overlap) + PageWidth.
std::vector<Station> onPaper(const Sheets& sheets, const Sheet& sheet)
{
    const SheetGrid& grid = sheets.grid;
    const int32_t left = grid.onSheet(sheets.placed, 1, 1).left;
    const int32_t end = (grid.printed - 1) * grid.stepAcross() + grid.pageWidth;
    std::vector<Station> printed;
    for (const Station& station : sheets.stations)
        if (left + sheet.across(sheets.extentLeftMm + station.at) < end)
            printed.push_back(station);
    return printed;
}

// The job: row by row from the top, the sheets of each row from Page
// `printed` down to Page 1, each drawn where the outline falls on it, but
// for those left out. A slider outline's points are left in `printPoints`
// where the last sheet left them.
void printSheets(Printer& printer, const Sheets& sheets, const PrintedBoard& board, Outline& printPoints)
{
    const SheetGrid& grid = sheets.grid;
    JobDrawing job{board, {}};
    Sheet sheet{0,
                grid.printed,
                grid.pageWidth,
                grid.pageHeight,
                grid.overlap,
                grid.pageWidth / sheets.calibration.width.mm(),
                grid.pageHeight / sheets.calibration.height.mm(),
                1,
                grid.rows};
    if (board.options.stations)
        job.tapeLine = Stations::tapeLine(onPaper(sheets, sheet), board.options.units);
    SheetOutline outline = sheets.placed;

    printer.BeginDoc();
    try {
        int64_t left = grid.sheets();
        for (sheet.row = 1; sheet.row <= grid.rows && grid.printed > 0; ++sheet.row) {
            outline = grid.onSheet(sheets.placed, sheet.row, grid.printed);
            for (sheet.number = grid.printed; sheet.number >= 1; --sheet.number) {
                if (grid.prints(sheet.row, sheet.number)) {
                    drawSheet(printer.Canvas(), sheets, sheet, job, outline);
                    if (--left > 0)
                        printer.NewPage();
                }
                outline.move(grid.stepAcross(), 0);
            }
        }
    } catch (...) {
        // A printer failing half-way must not leave its job open for the next print.
        printer.Abort();
        throw;
    }
    printer.EndDoc();
    if (outline.sliderPoints)
        printPoints = outline.sliderOutline();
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
