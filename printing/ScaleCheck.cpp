// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/ScaleCheck.h"

#include "platform/Canvas.h"
#include "printing/Sheet.h"

namespace {

constexpr double BarMm = 100;
constexpr double MinorTickMm = 2;
constexpr double MajorTickMm = 4; // at 0, 50 and 100 mm
constexpr double InsetMm = 8;     // from the edges of the printable area
constexpr double TextGapMm = 1.5;
constexpr double TextIndentMm = 12;

} // namespace

void ScaleCheck::draw(Canvas& canvas, const Sheet& sheet)
{
    const int32_t x0 = sheet.across(InsetMm);
    const int32_t y0 = sheet.height - sheet.down(InsetMm);
    canvas.Pen = {clBlack, sheet.thinPen(), TPenStyle::psSolid};
    // Each bar paints its last dot, where the 100 mm tick lies.
    DrawClosedLine(canvas, {x0, y0}, {x0 + sheet.across(BarMm), y0});
    DrawClosedLine(canvas, {x0, y0}, {x0, y0 - sheet.down(BarMm)});
    // Every tick at the dot nearest to its true place, so that rounding
    // does not add up along the bar.
    for (int cm = 0; cm <= 10; ++cm) {
        const double tickMm = cm % 5 == 0 ? MajorTickMm : MinorTickMm;
        const int32_t x = x0 + sheet.across(10.0 * cm);
        DrawLine(canvas, {x, y0}, {x, y0 - sheet.down(tickMm)});
        const int32_t y = y0 - sheet.down(10.0 * cm);
        DrawLine(canvas, {x0, y}, {x0 + sheet.across(tickMm), y});
    }
    const int32_t textHeight = canvas.TextHeight(QStringLiteral("H"));
    canvas.TextOut(x0 + sheet.across(TextIndentMm), y0 - sheet.down(MajorTickMm + TextGapMm) - textHeight,
                   QStringLiteral("100 mm: check before cutting"));
}
