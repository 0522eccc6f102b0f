#pragma once
#include "design/Outline.h"

class Canvas;
struct Sheet;

// What lets the sheets of a full-size print be laid together without
// guessing the overlap. Each sheet shares a strip `overlap` dots wide with
// each neighbour; the neighbour's edge falls at the inner side of the strip.
namespace AssemblyMarks {

// Beneath the sheet's drawing: a thin grey dashed line on each side with a
// neighbour, where the neighbour's edge falls; on a half-length template,
// the dash-dot fold line at the outline's mid-length, named "fold/flip line"
// near the top and the bottom of the sheet.
void drawBeneath(Canvas& canvas, const Sheet& sheet, const Outline& printPoints, bool halfLength);

// Over the sheet's drawing: small black registration crosses in the middle
// of each shared strip, at the centre line's level and near the top and the
// bottom. The neighbour prints the same crosses on the same spot of the
// paper, so the two sheets go together cross on cross in both directions.
void drawAbove(Canvas& canvas, const Sheet& sheet, const Outline& printPoints);

} // namespace AssemblyMarks
