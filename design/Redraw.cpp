// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/Redraw.h"

#include "design/DesignCurve.h"
#include "design/StationDrawing.h"
#include "design/Zoom.h"

namespace {

bool isBlack(const Canvas& canvas, int x, int y)
{
    return canvas.Pixels(x, y) == clBlack;
}

} // namespace

void Redraw::drawCompare(const Sliders& sliders, const RedrawSurfaces& surfaces, double mmPerPixel)
{
    Canvas& main = surfaces.main;
    Canvas* zoom = surfaces.zoom;
    const Canvas::TPen pen = main.Pen;
    main.Pen.Width = 1;
    main.Pen.Color = clWhite;
    if (CompareDrawn)
        main.PolyBezier(*CompareDrawn);
    if (zoom && CompareZoomDrawn) {
        zoom->Pen.Width = 1;
        zoom->Pen.Color = clWhite;
        zoom->PolyBezier(*CompareZoomDrawn);
    }
    CompareDrawn.reset();
    CompareZoomDrawn.reset();
    if (CompareWith) {
        main.Pen.Color = clCompare;
        if (sliders.Stations || CompareWith->Stations) {
            const CurveChain curve = DesignCurve(*CompareWith);
            CompareDrawn = StationDrawing::MainPoints(curve, mmPerPixel);
            CompareZoomDrawn =
                StationDrawing::ZoomPoints(curve, mmPerPixel, surfaces.zoomWidth, surfaces.zoomHeight, sliders.ZoomPan);
        } else {
            const Outline outline = ComputeOutline(*CompareWith);
            Sliders panned = *CompareWith;
            panned.ZoomPan = sliders.ZoomPan; // both at the pan the zoom window shows
            const Outline zoomed = Zoom::computePoints(outline, surfaces.zoomWidth, surfaces.zoomHeight, panned);
            CompareDrawn.emplace(outline.begin(), outline.end());
            CompareZoomDrawn.emplace(zoomed.begin(), zoomed.end());
        }
        main.PolyBezier(*CompareDrawn);
        if (zoom) {
            zoom->Pen.Color = clCompare;
            zoom->PolyBezier(*CompareZoomDrawn);
        }
    }
    main.Pen = pen;
    if (zoom)
        zoom->Pen.Color = clBlack;
}

void Redraw::eraseOutline(const RedrawSurfaces& surfaces)
{
    Canvas& main = surfaces.main;
    Canvas* zoom = surfaces.zoom;
    const Outline& p = OutlinePoints;
    main.Pen.Width = 1;
    main.Pen.Color = clWhite;
    DrawLine(main, p[0], p[3]);
    DrawLine(main, {CentreX, CentreY}, {CentreX, WidthMark});
    DrawLine(main, {p[3].X, CentreY}, p[3]);
    DrawLine(main, {CentreX, CentreY}, {surfaces.mainWidth, CentreY});
    if (TailMark)
        DrawLine(main, {*TailMark, CentreY}, {CentreX, CentreY});
    main.PolyBezier(p);
    // The centre line, at its own width: left standing, a shorter board
    // would keep the end of the longer one's.
    main.Pen.Width = 2;
    DrawLine(main, {p[0].X, CentreLineY(p)}, {p[3].X, CentreLineY(p)});
    main.Pen.Width = 1;
    main.Pen.Color = clBlack;
    if (zoom) {
        Zoom::erase(*zoom, ZoomPoints);
        zoom->Pen.Color = clBlack;
    }
}

Measures Redraw::run(const Sliders& sliders, const RedrawSurfaces& surfaces)
{
    if (StationDrawn)
        eraseStations(surfaces);
    if (sliders.Stations)
        return runStations(sliders, surfaces);

    Canvas& main = surfaces.main;
    Canvas* zoom = surfaces.zoom;
    const Outline& p = OutlinePoints;

    // 1. Erase what the previous run drew, with the values it kept.
    if (OutlineDrawn)
        eraseOutline(surfaces);

    // The second design, erased and drawn again: the erase above may have
    // cut it where the outlines cross.
    drawCompare(sliders, surfaces, 2);

    // 2. The new outline.
    OutlinePoints = ComputeOutline(sliders);

    // 3. Draw it.
    main.Pen.Color = clBlack;
    main.Pen.Width = 1;
    main.PolyBezier(p);

    // 4. Its centre.
    CentreY = p[6].Y + (p[3].Y - p[6].Y) / 2;
    CentreX = p[0].X + (p[3].X - p[0].X) / 2;

    // 5. Width: down from the centre to the lower side, else to the panel.
    WidthMark = surfaces.panelTop;
    for (int y = CentreY; y <= 2 * CentreY + 100; ++y) {
        if (isBlack(main, CentreX, y)) {
            WidthMark = y;
            break;
        }
    }
    DrawLine(main, {CentreX, CentreY}, {CentreX, WidthMark});

    // 6. Length: right from just beside the centre to the right end, else
    //    to the window's edge.
    LengthMark = surfaces.mainWidth;
    for (int x = CentreX + 1; x <= 2 * CentreX + 100; ++x) {
        if (isBlack(main, x, CentreY)) {
            LengthMark = x;
            break;
        }
    }
    DrawLine(main, {CentreX, CentreY}, {LengthMark, CentreY});
    // With the ends apart the tail is not the nose's mirror: the same scan
    // leftwards finds it, else the window's edge.
    TailMark.reset();
    if (sliders.Tail.Apart) {
        TailMark = 0;
        for (int x = CentreX - 1; x >= 0; --x) {
            if (isBlack(main, x, CentreY)) {
                TailMark = x;
                break;
            }
        }
        DrawLine(main, {*TailMark, CentreY}, {CentreX, CentreY});
    }

    // 7. End line.
    DrawLine(main, {p[3].X, CentreY}, p[3]);

    // 8. Centre line.
    main.Pen.Width = 2;
    main.Pen.Color = clRed;
    DrawLine(main, {p[0].X, CentreLineY(p)}, {p[3].X, CentreLineY(p)});

    // 9. Chord of the lower side.
    main.Pen.Width = 1;
    main.Pen.Color = clBlue;
    DrawLine(main, p[0], p[3]);
    main.Pen.Color = clBlack;

    // 10. The zoom window's points.
    ZoomPoints = Zoom::computePoints(OutlinePoints, surfaces.zoomWidth, surfaces.zoomHeight, sliders);

    // 11. Readouts in millimetres: half extents at 2 mm per unit, times two;
    //     the caller writes them.
    //     Apart, each end's half counts once.
    const int32_t noseCorners = (p[3].Y - CentreY) * 4;
    const Measures measures =
        TailMark ? Measures{QString::number((LengthMark - *TailMark) * 2), QString::number((WidthMark - CentreY) * 4),
                            QStringLiteral("%1 / %2").arg(noseCorners).arg((p[0].Y - CentreY) * 4)}
                 : Measures{QString::number((LengthMark - CentreX) * 4), QString::number((WidthMark - CentreY) * 4),
                            QString::number(noseCorners)};

    // 12. The zoom window's drawing; the caller shows the window.
    if (zoom)
        Zoom::draw(*zoom, ZoomPoints);

    // 13.
    OutlineDrawn = true;
    return measures;
}

void Redraw::eraseStations(const RedrawSurfaces& surfaces)
{
    Canvas& main = surfaces.main;
    const StationPicture& drawn = *StationDrawn;
    main.Pen.Color = clWhite;
    main.Pen.Width = 1;
    for (const auto& [from, to] : drawn.lines)
        DrawLine(main, from, to);
    main.PolyBezier(drawn.curve);
    main.Pen.Width = 2;
    DrawLine(main, drawn.centreLine.first, drawn.centreLine.second);
    main.Pen.Width = 1;
    main.Pen.Color = clBlack;
    if (Canvas* zoom = surfaces.zoom; zoom && !drawn.zoomCurve.empty()) {
        zoom->Pen.Color = clWhite;
        zoom->Pen.Width = 1;
        zoom->PolyBezier(drawn.zoomCurve);
        DrawLine(*zoom, drawn.zoomChord.first, drawn.zoomChord.second);
        zoom->Pen.Color = clBlack;
    }
    StationDrawn.reset();
}

namespace {

// The first column, from `from` towards `to`, that holds a black pixel
// between the rows `top` and `bottom`; `to` where none does.
int32_t FirstBlackColumn(const Canvas& canvas, int from, int to, int top, int bottom)
{
    const int step = from <= to ? 1 : -1;
    for (int x = from; x != to; x += step)
        for (int y = top; y <= bottom; ++y)
            if (isBlack(canvas, x, y))
                return x;
    return to;
}

} // namespace

// Drawn as the slider outline is: the curve in black, the width scanned
// down from the middle of the length, the length from the window's edges
// inwards to the board's ends (a swallow's tips stand beside the centre
// line), the measuring lines, the nose's end line, the red centre line and
// the blue chord of the lower side; the corner widths read from where the
// corners are drawn.
Measures Redraw::runStations(const Sliders& sliders, const RedrawSurfaces& surfaces)
{
    Canvas& main = surfaces.main;
    Canvas* zoom = surfaces.zoom;
    if (OutlineDrawn)
        eraseOutline(surfaces);
    OutlineDrawn = false;
    const CurveChain curve = DesignCurve(sliders);
    StationPicture drawn;
    const double scale = drawn.mmPerPixel = StationDrawing::ScaleFor(curve);
    drawCompare(sliders, surfaces, scale);
    OutlinePoints = ComputeOutline(sliders);

    drawn.curve = StationDrawing::MainPoints(curve, scale);
    main.Pen.Color = clBlack;
    main.Pen.Width = 1;
    main.PolyBezier(drawn.curve);

    const ChainParts& parts = curve.parts();
    const auto corner = [&](int segment) { return drawn.curve[3 * segment]; };
    const TPoint tailLower = corner(0), noseLower = corner(parts.rightEnd), noseUpper = corner(parts.upperSide),
                 tailUpper = corner(parts.leftEnd);
    const CurveExtent& box = curve.extent();
    const int32_t left = StationDrawing::MainPoint({box.left, 0}, scale).X;
    const int32_t right = StationDrawing::MainPoint({box.right, 0}, scale).X;
    CentreY = StationDrawing::CentreLine;
    CentreX = left + (right - left) / 2;

    WidthMark = surfaces.panelTop;
    for (int y = CentreY; y < surfaces.panelTop; ++y) {
        if (isBlack(main, CentreX, y)) {
            WidthMark = y;
            break;
        }
    }
    const int band = StationDrawing::FitHalfWidth + 2;
    const int32_t tailMark = FirstBlackColumn(main, 0, CentreX, CentreY - band, CentreY + band);
    LengthMark = FirstBlackColumn(main, surfaces.mainWidth - 1, CentreX, CentreY - band, CentreY + band);

    drawn.lines = {{{CentreX, CentreY}, {CentreX, WidthMark}}, {{tailMark, CentreY}, {LengthMark, CentreY}}};
    if (noseLower.Y != CentreY)
        drawn.lines.push_back({{noseLower.X, CentreY}, noseLower});
    for (const auto& [from, to] : drawn.lines)
        DrawLine(main, from, to);
    drawn.centreLine = {{left, CentreY}, {right, CentreY}};
    main.Pen.Width = 2;
    main.Pen.Color = clRed;
    DrawLine(main, drawn.centreLine.first, drawn.centreLine.second);
    main.Pen.Width = 1;
    main.Pen.Color = clBlue;
    drawn.lines.push_back({tailLower, noseLower});
    DrawLine(main, tailLower, noseLower);
    main.Pen.Color = clBlack;

    if (zoom) {
        drawn.zoomCurve =
            StationDrawing::ZoomPoints(curve, scale, surfaces.zoomWidth, surfaces.zoomHeight, sliders.ZoomPan);
        drawn.zoomChord = {drawn.zoomCurve[0], drawn.zoomCurve[3 * parts.rightEnd]};
        zoom->Pen.Color = clBlack;
        zoom->Pen.Width = 1;
        zoom->PolyBezier(drawn.zoomCurve);
        zoom->Pen.Color = clBlue;
        DrawLine(*zoom, drawn.zoomChord.first, drawn.zoomChord.second);
        zoom->Pen.Color = clBlack;
    }
    StationDrawn = std::move(drawn);

    const auto mm = [scale](double pixels) { return QString::number(RoundHalfEven(pixels * scale)); };
    return Measures{mm(LengthMark - tailMark), mm((WidthMark - CentreY) * 2),
                    QStringLiteral("%1 / %2").arg(mm(noseLower.Y - noseUpper.Y), mm(tailLower.Y - tailUpper.Y))};
}
