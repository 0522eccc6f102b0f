// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Color.h"
#include "platform/Types.h"

#include <QString>
#include <span>

// How a pen draws its lines: solid, or broken into dashes (and dots) of a
// fixed length on paper, whatever the pen's width.
enum class TPenStyle { psSolid, psDash, psDashDot };

// A drawing surface: the main window, the zoom window or a printer page.
// All drawing is aliasing-free, so the same points and pen give the same
// pixels and drawing again in white erases.
class Canvas {
public:
    struct TPen {
        TColor Color = clBlack;
        int Width = 1;
        TPenStyle Style = TPenStyle::psSolid;
    };
    TPen Pen;

    virtual ~Canvas() = default;

    virtual void MoveTo(int x, int y) = 0;
    // Draws from the current position to (x, y): the start pixel is painted,
    // the end pixel is not; a line to the current position paints nothing.
    virtual void LineTo(int x, int y) = 0;
    // Cubic Bezier segments end to end: start, then three points per segment.
    virtual void PolyBezier(std::span<const TPoint> points) = 0;
    // The colour of one pixel; outside the surface, or where the surface
    // cannot be read, the answer is never black.
    virtual TColor Pixels(int x, int y) const = 0;
    // Text with its top-left corner at (x, y) on an opaque white background.
    virtual void TextOut(int x, int y, const QString& text) = 0;
    virtual int TextHeight(const QString& text) const = 0;
};

// A straight line from one point to another: MoveTo, then LineTo.
inline void DrawLine(Canvas& canvas, TPoint from, TPoint to)
{
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
}

// A line across or down that paints its end point too: it goes on one dot
// past it.
inline void DrawClosedLine(Canvas& canvas, TPoint from, TPoint to)
{
    const auto step = [](int32_t from, int32_t to) { return (to > from) - (to < from); };
    DrawLine(canvas, from, {to.X + step(from.X, to.X), to.Y + step(from.Y, to.Y)});
}
