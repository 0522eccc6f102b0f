// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Canvas;
struct Sheet;

// The check of the scale on the sheet labelled Page 1 (of the lowest row
// whose Page 1 prints, where the sheets lie in rows: its corner is the one
// no printed neighbour covers, and the narrow left end seldom reaches it):
// a bar 100 mm across and one 100 mm down, joined at the bottom left corner, with centimetre
// ticks and the text "100 mm: check before cutting", in the calibrated
// scale of the outline. A user who measures 100 mm on both knows the whole
// template is right.
namespace ScaleCheck {

// Beneath the sheet's drawing, 8 mm in from the left and the bottom edge.
// Page 1 holds the outline's left end, PageWidth - (e + 1) x overlap dots
// from its left edge, and the outline is lifted by a third of the page: the
// corner is free unless the board is both long and wide, and where the
// board reaches it, the board is drawn over the bars.
void draw(Canvas& canvas, const Sheet& sheet);

} // namespace ScaleCheck
