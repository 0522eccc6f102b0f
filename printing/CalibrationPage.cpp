// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/CalibrationPage.h"

#include "platform/Printer.h"

#include <QString>

void CalibrationPage::print(Printer& printer, const QString& widthText, const QString& heightText)
{
    const int W = printer.PageWidth();
    const int H = printer.PageHeight();
    printer.BeginDoc();
    Canvas& canvas = printer.Canvas();
    canvas.Pen.Width = 1;
    canvas.Pen.Color = clBlack;

    // The centre lines the user measures, drawn first so the texts interrupt them.
    DrawLine(canvas, {W / 2, 1}, {W / 2, H});
    DrawLine(canvas, {1, H / 2}, {W, H / 2});

    canvas.TextOut(W / 2 - 200, 900, QStringLiteral("Expected height ") + heightText + QStringLiteral(" mm"));
    canvas.TextOut(200, H / 2 - 30, QStringLiteral("Expected width ") + widthText + QStringLiteral(" mm"));

    // Marks across the ends of the centre lines: left, right, top, bottom.
    DrawLine(canvas, {1, H / 2 - 50}, {1, H / 2 + 50});
    DrawLine(canvas, {W - 1, H / 2 - 50}, {W - 1, H / 2 + 50});
    DrawLine(canvas, {W / 2 - 50, 1}, {W / 2 + 50, 1});
    DrawLine(canvas, {W / 2 - 50, H - 1}, {W / 2 + 50, H - 1});

    canvas.TextOut(200, 200, QStringLiteral("Measure the length and width of the center lines compare to the Width"));
    canvas.TextOut(200, 300, QStringLiteral("and Heigh in the calibrate box and enter the result"));
    printer.EndDoc();
}
