// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"

class Canvas;
struct Sheet;
struct SheetOutline;

// What lets the sheets of a full-size print be laid together without
// guessing the overlap. Each sheet shares a strip `overlap` dots wide with
// each neighbour, left and right and, where there are rows, above and
// below; the neighbour's edge falls at the inner side of the strip.
namespace AssemblyMarks {

// Beneath the sheet's drawing: a thin grey dashed line on each side with a
// neighbour, where the neighbour's edge falls; on a half-length template,
// the dash-dot fold line at the outline's mid-length, named "fold/flip line"
// near the top and the bottom of the sheet.
void drawBeneath(Canvas& canvas, const Sheet& sheet, const SheetOutline& outline, bool halfLength);

// Over the sheet's drawing: small black registration crosses in the middle
// of each shared strip. In a strip at the side: at the centre line's level
// and 15 mm from the top and the bottom (from the strips there, where the
// sheet has neighbours above or below). In a strip at the top or the
// bottom: 40 mm from the left and the right (likewise), clear of the
// label, and in the middle.
// The neighbour prints the same crosses on the same spot of the paper, so
// the two sheets go together cross on cross in both directions.
void drawAbove(Canvas& canvas, const Sheet& sheet, const SheetOutline& outline);

// One such cross at `centre`, its arms 3 mm each way, in the current pen.
void drawCross(Canvas& canvas, const Sheet& sheet, TPoint centre);

} // namespace AssemblyMarks
