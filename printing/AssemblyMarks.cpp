// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/AssemblyMarks.h"

#include "platform/Canvas.h"
#include "printing/OutlinePage.h"
#include "printing/Sheet.h"

#include <algorithm>
#include <vector>

namespace {

// The dashed lines where the neighbours' edges fall: a guide, lighter than
// the drawing.
constexpr TColor EdgeLineColour = 0x909090;

// The crosses near the top and the bottom lie this far from the edge.
constexpr double CrossInsetMm = 15;
// In the strips at the top and the bottom, from the sides: clear of the
// sheet's label at the top left.
constexpr double RowCrossInsetMm = 40;
constexpr double CrossArmMm = 3;
// The fold line's name lies this far from the top and the bottom edge.
constexpr double FoldNameInsetMm = 25;

void cross(Canvas& canvas, TPoint centre, int32_t armAcross, int32_t armDown)
{
    DrawClosedLine(canvas, {centre.X - armAcross, centre.Y}, {centre.X + armAcross, centre.Y});
    DrawClosedLine(canvas, {centre.X, centre.Y - armDown}, {centre.X, centre.Y + armDown});
}

// The middles of the strips shared with a neighbour, across the sheet
// (`length` its width) or down it (its height). The left strip of one sheet
// is the right strip of its neighbour: both put their mark `overlap` div 2
// dots from the neighbour's edge; and so for the top and the bottom.
std::vector<int32_t> stripMiddles(bool before, bool after, int32_t length, int32_t overlap)
{
    std::vector<int32_t> middles;
    if (before)
        middles.push_back(overlap / 2);
    if (after)
        middles.push_back(length - overlap + overlap / 2);
    return middles;
}

} // namespace

void AssemblyMarks::drawBeneath(Canvas& canvas, const Sheet& sheet, const SheetOutline& outline, bool halfLength)
{
    canvas.Pen = {EdgeLineColour, sheet.thinPen(), TPenStyle::psDash};
    if (sheet.hasLeftNeighbour())
        DrawLine(canvas, {sheet.overlap, 0}, {sheet.overlap, sheet.height});
    if (sheet.hasRightNeighbour())
        DrawLine(canvas, {sheet.width - sheet.overlap, 0}, {sheet.width - sheet.overlap, sheet.height});
    if (sheet.hasUpperNeighbour())
        DrawLine(canvas, {0, sheet.overlap}, {sheet.width, sheet.overlap});
    if (sheet.hasLowerNeighbour())
        DrawLine(canvas, {0, sheet.height - sheet.overlap}, {sheet.width, sheet.height - sheet.overlap});

    // The outline is symmetric about its mid-length: the half-length
    // template is folded or flipped over there.
    const int32_t middle = outline.middle();
    if (halfLength && middle >= 0 && middle < sheet.width) {
        canvas.Pen = {clBlack, sheet.thinPen(), TPenStyle::psDashDot};
        DrawLine(canvas, {middle, 0}, {middle, sheet.height});
        const int32_t nameX = middle + sheet.across(1.5);
        const int32_t inset = sheet.down(FoldNameInsetMm);
        canvas.TextOut(nameX, inset, QStringLiteral("fold/flip line"));
        canvas.TextOut(nameX, sheet.height - inset - canvas.TextHeight(QStringLiteral("H")),
                       QStringLiteral("fold/flip line"));
    }
    canvas.Pen.Style = TPenStyle::psSolid;
}

void AssemblyMarks::drawAbove(Canvas& canvas, const Sheet& sheet, const SheetOutline& outline)
{
    // Within the strip, however narrow the paper.
    const int32_t inStrip = std::max(1, sheet.overlap / 2 - sheet.thinPen());
    canvas.Pen = {clBlack, sheet.thinPen(), TPenStyle::psSolid};

    // In the strips at the sides. The crosses near the top and the bottom
    // keep clear of the strips shared with the rows above and below: each
    // sheet of a row has the same neighbours there, so both sheets of a
    // side strip put them on the same spot.
    const int32_t armAcross = std::clamp(sheet.across(CrossArmMm), 1, inStrip);
    const int32_t armDown = std::max(1, sheet.down(CrossArmMm));
    const int32_t top = sheet.down(CrossInsetMm) + (sheet.hasUpperNeighbour() ? sheet.overlap : 0);
    const int32_t bottom = sheet.height - sheet.down(CrossInsetMm) - (sheet.hasLowerNeighbour() ? sheet.overlap : 0);
    std::vector<int32_t> levels{top, bottom};
    // The centre line's level, where it leaves room for a whole cross.
    const int32_t centre = outline.centre;
    if (centre - armDown > top + armDown && centre + armDown < bottom - armDown)
        levels.insert(levels.begin() + 1, centre);
    for (int32_t x : stripMiddles(sheet.hasLeftNeighbour(), sheet.hasRightNeighbour(), sheet.width, sheet.overlap))
        for (int32_t y : levels)
            cross(canvas, {x, y}, armAcross, armDown);

    // In the strips at the top and the bottom: near the sides (likewise clear
    // of the strips there) and in the middle.
    const std::vector<int32_t> rowStrips =
        stripMiddles(sheet.hasUpperNeighbour(), sheet.hasLowerNeighbour(), sheet.height, sheet.overlap);
    if (rowStrips.empty())
        return;
    const int32_t stripArmAcross = std::max(1, sheet.across(CrossArmMm));
    const int32_t stripArmDown = std::clamp(sheet.down(CrossArmMm), 1, inStrip);
    const int32_t left = sheet.across(RowCrossInsetMm) + (sheet.hasLeftNeighbour() ? sheet.overlap : 0);
    const int32_t right = sheet.width - sheet.across(RowCrossInsetMm) - (sheet.hasRightNeighbour() ? sheet.overlap : 0);
    for (int32_t y : rowStrips)
        for (int32_t x : {left, sheet.width / 2, right})
            cross(canvas, {x, y}, stripArmAcross, stripArmDown);
}

void AssemblyMarks::drawCross(Canvas& canvas, const Sheet& sheet, TPoint centre)
{
    cross(canvas, centre, std::max(1, sheet.across(CrossArmMm)), std::max(1, sheet.down(CrossArmMm)));
}
