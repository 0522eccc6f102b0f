// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/Zoom.h"

namespace {

// The lower chord, then each control point joined to its opposite one.
void guideLines(Canvas& canvas, const Outline& p)
{
    DrawLine(canvas, p[0], p[3]);
    DrawLine(canvas, p[10], p[4]);
    DrawLine(canvas, p[11], p[5]);
    DrawLine(canvas, p[8], p[2]);
    DrawLine(canvas, p[7], p[1]);
}

} // namespace

Outline Zoom::computePoints(const Outline& outlinePoints, int clientWidth, int clientHeight, const Sliders& sliders)
{
    Outline zoom;
    ScaleOutline(outlinePoints, zoom, 200, clientWidth, 400, clientHeight, sliders);
    // Rounded once for the whole outline, so its points all shift alike: a client width of 300 at
    // ZoomPan 50 gives 15000 / 100 = 150.
    const int32_t pan = RoundHalfEven(int32_t(clientWidth * sliders.ZoomPan) / 100.0);
    for (TPoint& p : zoom) {
        p.X -= pan;
        p.Y += 60;
    }
    return zoom;
}

void Zoom::draw(Canvas& canvas, const Outline& zoomPoints)
{
    canvas.PolyBezier(zoomPoints);
    // Set after the curve, which keeps the caller's pen; the pen is still blue when this returns.
    canvas.Pen.Width = 1;
    canvas.Pen.Color = clBlue;
    guideLines(canvas, zoomPoints);
}

// Needs the same points that were drawn, or the white lines miss the old ones. Leaves the pen
// white.
void Zoom::erase(Canvas& canvas, const Outline& zoomPoints)
{
    canvas.Pen.Color = clWhite;
    canvas.Pen.Width = 1;
    canvas.PolyBezier(zoomPoints);
    guideLines(canvas, zoomPoints);
}
