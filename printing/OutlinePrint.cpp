#include "printing/OutlinePrint.h"

#include "platform/Convert.h"
#include "platform/Printer.h"
#include "printing/CalibrationBoxes.h"
#include "printing/PrinterChoice.h"

namespace {

// A calibration box in whole millimetres. The "0" in front makes an empty
// box read as 0 and turns any sign into an error; 0 takes the default.
int32_t calibratedMm(const QString& text, int32_t fallback)
{
    const int32_t mm = Convert::strToInt(QStringLiteral("0") + Convert::trim(text));
    return mm <= 0 ? fallback : mm;
}

} // namespace

void OutlinePrint::print(Printer& printer, SetupDialog& setupDialog, const CalibrationBoxes& boxes,
                         const Outline& outlinePoints, const Sliders& sliders, const DescriptionLines& description,
                         Outline& printPoints)
{
    if (!PrinterChoice::choose(printer, setupDialog, boxes.PortraitChecked()))
        return;

    const int32_t widthMm = calibratedMm(boxes.WidthText(), 203);
    const int32_t heightMm = calibratedMm(boxes.HeightText(), 282);
    const int32_t pageWidth = printer.PageWidth();
    const int32_t pageHeight = printer.PageHeight();
    ScaleOutline(outlinePoints, printPoints, widthMm, pageWidth, heightMm, pageHeight, sliders);

    // Sheets share a strip of 5 % of their width. The first sheet printed
    // shows the outline's right-hand end; each further one shows the stretch
    // one sheet less the overlap further left.
    const int32_t overlap = pageWidth / 20;
    const int32_t e = RoundHalfEven(double(printPoints[3].X - printPoints[0].X) / (pageWidth - overlap));
    const int32_t lift = RoundHalfEven(pageHeight / 3.0);
    for (TPoint& p : printPoints) {
        p.X -= e * pageWidth;
        p.Y -= lift;
    }
    const int32_t pages = e + 2;

    printer.BeginDoc();
    try {
        for (int32_t i = 1; i <= pages; ++i) {
            OutlinePage::draw(printer.Canvas(), printPoints, pages - i + 1, description);
            for (TPoint& p : printPoints)
                p.X += pageWidth - overlap;
            if (i < pages)
                printer.NewPage();
        }
    } catch (...) {
        // A printer failing half-way must not leave its job open for the next print.
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}
