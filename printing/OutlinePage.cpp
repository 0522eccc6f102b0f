// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/OutlinePage.h"

void OutlinePage::drawOutline(Canvas& canvas, const Outline& printPoints)
{
    canvas.Pen = {clBlack, OutlinePenWidth, TPenStyle::psSolid};
    canvas.PolyBezier(printPoints);
}

void OutlinePage::draw(Canvas& canvas, const Outline& printPoints, const QString& label,
                       const DescriptionLines& description, bool constructionLines)
{
    const Outline& P = printPoints;

    // a. The outline's pen.
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = OutlinePenWidth;

    // b. The sheet's label, top left.
    canvas.TextOut(100, 100, label);

    // c. The outline.
    canvas.PolyBezier(P);

    // d. The description block, ending six line heights above P0; its
    // opaque boxes hide the outline beneath them.
    const int h = canvas.TextHeight(QStringLiteral("H"));
    for (int line = 0; line < 4; ++line)
        canvas.TextOut(P[0].X, P[0].Y - (10 - line) * h, description[line]);

    // e. The red centre line, half-way between the lower and upper corners.
    canvas.Pen.Width = OutlinePenWidth;
    canvas.Pen.Color = clRed;
    const int32_t yc = CentreLineY(P);
    DrawLine(canvas, {P[0].X, yc}, {P[3].X, yc});
    if (!constructionLines)
        return;

    // f. Construction lines: the lower edge, then the end and side control
    // points joined crosswise.
    canvas.Pen.Width = 2;
    canvas.Pen.Color = clBlack;
    // Each end's own control points: with the ends together point 10 lies
    // level with 5 and 11 with 4, the nose's depth out from the tail.
    DrawLine(canvas, P[0], P[3]);
    DrawLine(canvas, P[10], P[4]);
    DrawLine(canvas, P[11], P[5]);
    DrawLine(canvas, P[8], P[2]);
    DrawLine(canvas, P[7], P[1]);

    // g. A row of 30 hatching crosses between the corners' levels (the
    // nose's, about the centre line whether or not the tail is apart).
    canvas.Pen.Width = 4;
    const int32_t s = (P[3].X - P[0].X) / 30;
    for (int32_t j = 1; j <= 30; ++j) {
        const int32_t left = P[0].X + (j - 1) * s;
        const int32_t right = P[0].X + j * s;
        DrawLine(canvas, {left, P[3].Y}, {right, P[6].Y});
        DrawLine(canvas, {right, P[3].Y}, {left, P[6].Y});
    }
}
