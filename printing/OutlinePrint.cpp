#include "printing/OutlinePrint.h"

#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "printing/AssemblyMarks.h"
#include "printing/ScaleCheck.h"
#include "printing/Sheet.h"

namespace {

// How a job lays the outline over its sheets.
struct Sheets {
    int32_t widthMm = 0; // the calibration the job was computed from
    int32_t heightMm = 0;
    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    int32_t overlap = 0;
    int32_t pages = 0;   // N, the whole row
    int32_t printed = 0; // Page 1 to Page `printed`: N, or fewer for a half-length template
    bool halfLength = false;
};

// The sheets from Page 1 up to the first one on which the outline's
// mid-length lies clear of the right-hand strip. In the coordinates where
// P0.x is 0, Page k shows the x range that ends at
// (e + 1) x overlap + (k - 1) x (PageWidth - overlap).
int32_t sheetsToMiddle(const Sheets& sheets, int32_t e, int32_t middle)
{
    if (sheets.pages <= 0)
        return sheets.pages;
    const int32_t step = sheets.pageWidth - sheets.overlap;
    int32_t k = 1;
    while (k < sheets.pages && e * sheets.overlap + (k - 1) * step < middle)
        ++k;
    return k;
}

// Scales the outline to the printer's page and places it for the first
// sheet of the whole print.
Sheets layOut(const Printer& printer, const Calibration& calibration, const PrintedBoard& board, Outline& printPoints)
{
    Sheets sheets;
    sheets.widthMm = calibration.widthMm;
    sheets.heightMm = calibration.heightMm;
    sheets.pageWidth = printer.PageWidth();
    sheets.pageHeight = printer.PageHeight();
    sheets.halfLength = board.halfLength;
    ScaleOutline(board.outlinePoints, printPoints, sheets.widthMm, sheets.pageWidth, sheets.heightMm, sheets.pageHeight,
                 board.sliders);

    // Sheets share a strip of 5 % of their width. The first sheet printed
    // shows the outline's right-hand end; each further one shows the
    // stretch one sheet less the overlap further left.
    sheets.overlap = sheets.pageWidth / 20;
    const int32_t length = printPoints[3].X - printPoints[0].X;
    const int32_t e = RoundHalfEven(double(length) / (sheets.pageWidth - sheets.overlap));
    sheets.pages = e + 2;
    sheets.printed = board.halfLength ? sheetsToMiddle(sheets, e, printPoints[0].X + length / 2) : sheets.pages;
    const int32_t lift = RoundHalfEven(sheets.pageHeight / 3.0);
    for (TPoint& p : printPoints) {
        p.X -= e * sheets.pageWidth;
        p.Y -= lift;
    }
    return sheets;
}

QString sheetCount(int32_t sheets)
{
    return sheets == 1 ? QStringLiteral("1 sheet") : QStringLiteral("%1 sheets").arg(sheets);
}

// A large job prints only when the user says yes to its sheet count and
// the calibration it comes from.
bool mayPrint(Dialogs& dialogs, const Sheets& sheets)
{
    if (sheets.printed <= OutlinePrint::SheetsWithoutQuestion)
        return true;
    return dialogs.Ask(QStringLiteral("Printing this %1 takes %2 of paper.\n\n"
                                      "The count comes from the calibration: Width %3 mm and Height %4 mm for the "
                                      "printable area. If a calibration box is mistyped, answer No and correct it.\n\n"
                                      "Print all %2?")
                           .arg(sheets.halfLength ? QStringLiteral("half-length template") : QStringLiteral("outline"),
                                sheetCount(sheets.printed))
                           .arg(sheets.widthMm)
                           .arg(sheets.heightMm));
}

void drawSheet(Canvas& canvas, const Sheets& sheets, int32_t number, const PrintedBoard& board,
               const Outline& printPoints)
{
    const Sheet sheet{number,
                      sheets.printed,
                      sheets.pageWidth,
                      sheets.pageHeight,
                      sheets.overlap,
                      double(sheets.pageWidth) / sheets.widthMm,
                      double(sheets.pageHeight) / sheets.heightMm};
    AssemblyMarks::drawBeneath(canvas, sheet, printPoints, board.halfLength);
    if (number == 1)
        ScaleCheck::draw(canvas, sheet);
    OutlinePage::draw(canvas, printPoints, number, board.description);
    AssemblyMarks::drawAbove(canvas, sheet, printPoints);
}

// The job: the sheets of the row from Page `printed` down to Page 1, each
// drawn where the outline falls on it.
void printSheets(Printer& printer, const Sheets& sheets, const PrintedBoard& board, Outline& printPoints)
{
    const int32_t step = sheets.pageWidth - sheets.overlap;
    // A half-length template leaves out the sheets right of the middle.
    const int32_t first = sheets.pages - sheets.printed + 1;
    for (TPoint& p : printPoints)
        p.X += (first - 1) * step;

    printer.BeginDoc();
    try {
        for (int32_t i = first; i <= sheets.pages; ++i) {
            drawSheet(printer.Canvas(), sheets, sheets.pages - i + 1, board, printPoints);
            for (TPoint& p : printPoints)
                p.X += step;
            if (i < sheets.pages)
                printer.NewPage();
        }
    } catch (...) {
        // A printer failing half-way must not leave its job open for the next print.
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}

QString previewTitle(const Sheets& sheets)
{
    return QStringLiteral("Print preview: %1%2")
        .arg(sheetCount(std::max(sheets.printed, 0)),
             sheets.halfLength ? QStringLiteral(", half-length template") : QString());
}

} // namespace

void OutlinePrint::print(Printer& printer, Dialogs& dialogs, const Calibration& calibration, const PrintedBoard& board,
                         Outline& printPoints)
{
    const Sheets sheets = layOut(printer, calibration, board, printPoints);
    if (mayPrint(dialogs, sheets))
        printSheets(printer, sheets, board, printPoints);
}

void OutlinePrint::preview(Printer& printer, Dialogs& dialogs, const Calibration& calibration,
                           const PrintedBoard& board, Outline& printPoints)
{
    if (!mayPrint(dialogs, layOut(printer, calibration, board, printPoints)))
        return;
    // The paper may change in the preview: each time, the job is laid out
    // afresh on the page it is drawn on.
    dialogs.Preview([&](Printer& device) {
        const Sheets sheets = layOut(device, calibration, board, printPoints);
        printSheets(device, sheets, board, printPoints);
        return previewTitle(sheets);
    });
}
