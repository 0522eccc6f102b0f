// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/OutlinePage.h"

#include "design/CurveChain.h"

#include <algorithm>

SheetOutline SheetOutline::ofSliders(const Outline& P)
{
    return {{P.begin(), P.end()}, P[0].X, P[3].X, CentreLineY(P), true};
}

SheetOutline SheetOutline::ofChain(const CurveChain& chain, double dotsPerMmAcross, double dotsPerMmDown,
                                   int32_t centre)
{
    const auto dot = [&](QPointF p) {
        return TPoint{RoundHalfEven(p.x() * dotsPerMmAcross), centre - RoundHalfEven(p.y() * dotsPerMmDown)};
    };
    SheetOutline outline;
    outline.points.push_back(dot(chain.segment(0).p0));
    for (const Cubic& c : chain.segments())
        for (QPointF p : {c.p1, c.p2, c.p3})
            outline.points.push_back(dot(p));
    outline.left = RoundHalfEven(chain.extent().left * dotsPerMmAcross);
    outline.right = RoundHalfEven(chain.extent().right * dotsPerMmAcross);
    outline.centre = centre;
    return outline;
}

Cubic SheetOutline::segment(int i) const
{
    const auto at = [&](int k) { return QPointF(points[k].X, points[k].Y); };
    return {at(3 * i), at(3 * i + 1), at(3 * i + 2), at(3 * i + 3)};
}

void SheetOutline::move(int32_t dx, int32_t dy)
{
    for (TPoint& p : points) {
        p.X += dx;
        p.Y += dy;
    }
    left += dx;
    right += dx;
    centre += dy;
}

Outline SheetOutline::sliderOutline() const
{
    Outline P{};
    std::copy_n(points.begin(), std::min(points.size(), P.size()), P.begin());
    return P;
}

void OutlinePage::drawOutline(Canvas& canvas, const SheetOutline& outline)
{
    canvas.Pen = {clBlack, OutlinePenWidth, TPenStyle::psSolid};
    canvas.PolyBezier(outline.points);
}

void OutlinePage::draw(Canvas& canvas, const SheetOutline& outline, const QString& label,
                       const DescriptionLines& description, bool constructionLines)
{
    // a. The outline's pen.
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = OutlinePenWidth;

    // b. The sheet's label, top left.
    canvas.TextOut(100, 100, label);

    // c. The outline.
    canvas.PolyBezier(outline.points);

    // d. The description block, ending six line heights above the outline's
    // start (P0); its opaque boxes hide the outline beneath them.
    const TPoint start = outline.points[0];
    const int h = canvas.TextHeight(QStringLiteral("H"));
    for (int line = 0; line < 4; ++line)
        canvas.TextOut(start.X, start.Y - (10 - line) * h, description[line]);

    // e. The red centre line, half-way between the lower and upper corners.
    canvas.Pen.Width = OutlinePenWidth;
    canvas.Pen.Color = clRed;
    DrawLine(canvas, {outline.left, outline.centre}, {outline.right, outline.centre});
    // A station outline has no slider control points to join, nor corners
    // level with them to hatch between: its clean lines are all it has.
    if (!constructionLines || !outline.sliderPoints)
        return;
    const Outline P = outline.sliderOutline();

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
