// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/CalibrationStrip.h"

#include "platform/Printer.h"
#include "printing/AssemblyMarks.h"
#include "printing/OutlinePage.h"
#include "printing/Sheet.h"

#include <QLocale>
#include <cmath>

namespace {

// Room left on the paper beyond each end cross.
constexpr double EndRoomMm = 30;
constexpr double TickStepMm = 100;
constexpr double TickArmMm = 1.5;

// The fixed English locale keeps the decimal point the same whatever the system's language.
QString millimetres(double mm)
{
    return QLocale(QLocale::English).toString(mm, 'f', 1) + QStringLiteral(" mm");
}

void drawInstructions(Canvas& canvas, const CalibrationStrip::Strip& strip)
{
    const int32_t h = canvas.TextHeight(QStringLiteral("H"));
    const QString lines[] = {
        QStringLiteral("Printed with Width %1 mm: from the first cross to the last, this line is %2.")
            .arg(strip.width.text(), millimetres(strip.printedMm())),
        QStringLiteral("Lay the %1 sheets together by their crosses, Page 1 at the left, and tape them flat.")
            .arg(strip.sheets),
        QStringLiteral("Measure the line with a tape from the middle of the first cross to the middle of the last,"),
        QStringLiteral("and type what the tape reads: the Width box becomes right for this printer and paper."),
    };
    // Leaves a blank line under the sheet's label at 100: with h = 40 the lines start at 180.
    int32_t y = 100 + 2 * h;
    for (const QString& line : lines) {
        canvas.TextOut(100, y, line);
        y += h;
    }
}

void drawSheet(Canvas& canvas, const Sheet& sheet, const CalibrationStrip::Strip& strip)
{
    // Where this sheet's left edge lies on the row of sheets: with a width of 2000 and an overlap
    // of 100, Page 2 starts at 1900 and Page 3 at 3800.
    const int32_t left = (sheet.number - 1) * (sheet.width - sheet.overlap);
    const int32_t y = sheet.height / 2;
    // The template's marks take the centre line's level from the outline:
    // here the line's.
    const SheetOutline level{{{0, y}}, 0, 0, y};
    AssemblyMarks::drawBeneath(canvas, sheet, level, false);

    // drawBeneath leaves its grey in the pen, so black has to be set again here.
    canvas.Pen = {clBlack, sheet.thinPen(), TPenStyle::psSolid};
    canvas.TextOut(100, 100, QStringLiteral("Calibration strip, %1 of %2").arg(sheet.label()).arg(strip.sheets));
    if (sheet.number == 1)
        drawInstructions(canvas, strip);

    // From the row's dots to this sheet's: `start` turns negative on sheets that begin after the
    // first cross, and `end` may lie beyond the right edge.
    const int32_t start = strip.start - left;
    const int32_t end = start + strip.length;
    if (start < sheet.width && end >= 0)
        DrawClosedLine(canvas, {start, y}, {end, y});
    AssemblyMarks::drawCross(canvas, sheet, {start, y});
    AssemblyMarks::drawCross(canvas, sheet, {end, y});
    const int32_t arm = sheet.down(TickArmMm);
    const int32_t textTop = y + sheet.down(2 * TickArmMm);
    // Ticks at 100 to 900 mm; the ends have crosses instead. Each is measured from `start`, so
    // rounding does not add up.
    for (int i = 1; i * TickStepMm < CalibrationStrip::LineMm; ++i) {
        const int32_t x = start + sheet.across(i * TickStepMm);
        // A tick in a shared strip passes this test on both sheets and is printed on each.
        if (x < 0 || x >= sheet.width)
            continue;
        DrawClosedLine(canvas, {x, y - arm}, {x, y + arm});
        canvas.TextOut(x + sheet.across(1), textTop, QStringLiteral("%1 mm").arg(i * TickStepMm));
    }
    AssemblyMarks::drawAbove(canvas, sheet, level);
}

} // namespace

// For 2000 dots spanning 200 mm: 10 dots per mm, a length of 10000, an overlap of 100 and 10600
// needed with the end room. 10500 / 1900 rounds up to 6 sheets, which span 11500, so the line
// starts at 750. `width.mm()` must not be zero.
CalibrationStrip::Strip CalibrationStrip::layOut(int32_t pageWidth, const BoxLength& width)
{
    Strip strip;
    strip.width = width;
    strip.dotsPerMm = pageWidth / width.mm();
    // Rounded to whole dots once; printedMm() divides this back, so it tells the length really
    // drawn.
    strip.length = RoundHalfEven(LineMm * strip.dotsPerMm);
    // Must stay the same share of the width as the overlap print() gives its Sheet, or the line
    // would not join across sheets.
    const int32_t overlap = pageWidth / 20;
    const int32_t needed = strip.length + 2 * RoundHalfEven(EndRoomMm * strip.dotsPerMm);
    // N sheets laid together span N x (PageWidth - overlap) + overlap.
    strip.sheets = std::max<int32_t>(1, int32_t(std::ceil(double(needed - overlap) / (pageWidth - overlap))));
    const int32_t span = strip.sheets * (pageWidth - overlap) + overlap;
    strip.start = (span - strip.length) / 2;
    return strip;
}

CalibrationStrip::Strip CalibrationStrip::print(Printer& printer, const Calibration& calibration)
{
    const Strip strip = layOut(printer.PageWidth(), calibration.width);
    // The loop below advances this sheet's number; the other fields hold for all pages. The scale
    // down the page comes from the height box, separately from the one across.
    Sheet sheet{1,
                strip.sheets,
                printer.PageWidth(),
                printer.PageHeight(),
                printer.PageWidth() / 20,
                strip.dotsPerMm,
                printer.PageHeight() / calibration.height.mm(),
                1,
                1};
    printer.BeginDoc();
    try {
        for (; sheet.number <= strip.sheets; ++sheet.number) {
            drawSheet(printer.Canvas(), sheet, strip);
            // Only between sheets, so that no blank page follows the last.
            if (sheet.number < strip.sheets)
                printer.NewPage();
        }
    } catch (...) {
        // A printer failing half-way must not leave its job open for the next print.
        printer.Abort();
        throw;
    }
    printer.EndDoc();
    return strip;
}
