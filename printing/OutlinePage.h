// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Cubic.h"
#include "design/Outline.h"
#include "platform/Canvas.h"

#include <QString>
#include <array>
#include <vector>

class CurveChain;

// The four description lines of a design, printed as they stand.
using DescriptionLines = std::array<QString, 4>;

// The pen of the cut line, and of the centre line.
inline constexpr int32_t OutlinePenWidth = 8;

// The outline as a sheet of the full-size print carries it, in printer
// dots, y growing downwards: cubic Bezier segments end to end, closed (the
// start, then three points per segment), with its red centre line.
struct SheetOutline {
    std::vector<TPoint> points;
    // The centre line runs from `left` to `right` at `centre`: a slider
    // outline's from its left corners to its right ones at CentreLineY, a
    // station outline's from the tail's end to the nose's. `left` is where
    // the board's x = 0 lies (DesignCurve).
    int32_t left = 0;
    int32_t right = 0;
    int32_t centre = 0;
    // The points are a slider outline's 13 control points, which the
    // construction lines join.
    bool sliderPoints = false;

    // The slider outline as ScaleOutline left it in dots.
    static SheetOutline ofSliders(const Outline& P);
    // A chain at true size (DesignCurve), its x = 0 at dot 0 and its centre
    // line at `centre`, at so many dots a millimetre.
    static SheetOutline ofChain(const CurveChain& chain, double dotsPerMmAcross, double dotsPerMmDown, int32_t centre);

    int segments() const { return (int(points.size()) - 1) / 3; }
    Cubic segment(int i) const;
    int32_t length() const { return right - left; }
    int32_t middle() const { return left + length() / 2; }
    void move(int32_t dx, int32_t dy);
    // The 13 points of a slider outline.
    Outline sliderOutline() const;
};

namespace OutlinePage {

// One sheet of the full-size print: its label ("Page 3"), the outline at
// its position on this sheet, the description block, the red centre line,
// and, unless left out for a clean template, the construction lines and the
// row of hatching crosses of a slider outline.
void draw(Canvas& canvas, const SheetOutline& outline, const QString& label, const DescriptionLines& description,
          bool constructionLines = true);

// The outline alone, in the cut line's black pen: drawn again over what
// was drawn across it, so that nothing hides the line to be cut.
void drawOutline(Canvas& canvas, const SheetOutline& outline);

} // namespace OutlinePage
