// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "printing/OutlinePage.h"

#include <cstdint>
#include <vector>

// How the sheets of a full-size print lie together, in printer dots.
//
// The columns are the row of sheets the print has always had: the outline,
// scaled with P0.x at 0, is moved left by e whole sheets and up by a third
// of the page for the first sheet printed, and each further sheet shows the
// stretch one sheet less the overlap further left, down to Page 1, which
// holds the left end. Page k shows the x range that ends at
// (e + 1) x PageWidth - (N - k) x (PageWidth - overlap): with N = e + 2,
// (e + 1) x overlap + (k - 1) x (PageWidth - overlap).
//
// The rows: the half of the outline below its centre line is what the
// template is cut from, so where it reaches past the bottom of the first
// row, rows are added below it, overlapping by the same strip as the
// columns. On paper so tall that the centre line lies above the first
// row's top, a row is added above it as well. Every row has the same
// columns.
struct SheetGrid {
    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    int32_t overlap = 0; // the strip each sheet shares with each neighbour
    int32_t shift = 0;   // e, the whole sheets the outline is moved left
    // N: Page 1 to Page N. e + 2, and more where the left end must be on
    // Page 1 and would not be.
    int32_t columns = 0;
    int32_t printed = 0; // Page 1 to Page `printed`: N, or fewer for a half-length template
    // The top row, counted in rows below the first row: 0, or -1 and less
    // where rows are added above it.
    int32_t topRow = 0;
    int32_t rows = 1;
    // The sheets left out for having nothing to cut, row-major from the top
    // row, Page 1 first; empty where none is.
    std::vector<bool> leftOut;

    int32_t stepAcross() const { return pageWidth - overlap; }
    int32_t stepDown() const { return pageHeight - overlap; }
    // The sheets the grid holds: rows of `printed` sheets.
    int64_t places() const { return printed <= 0 ? 0 : int64_t(rows) * printed; }
    // The sheets of the job: those the grid holds less those left out.
    int64_t sheets() const;
    // Whether the sheet labelled Page `page` of row `row` (1 at the top) is printed.
    bool prints(int32_t row, int32_t page) const;
    // The top and the bottom row whose Page `page` is printed.
    int32_t firstRowPrinting(int32_t page) const;
    int32_t lastRowPrinting(int32_t page) const;

    // The outline on the sheet labelled Page `page` of row `row` (1 at the
    // top), from the outline as LayOutSheets placed it.
    SheetOutline onSheet(const SheetOutline& placed, int32_t row, int32_t page) const;
};

// Lays out the sheets for `printPoints` as ScaleOutline left them (P0.x at
// 0), or a chain placed likewise (its left end at 0), on a printable area
// of `pageWidth` by `pageHeight` dots, and moves the points where the print
// has always placed them: on Page N of the first row. A half-length
// template keeps the sheets from Page 1 to the first one on which the
// outline's mid-length lies clear of the right-hand strip. Where
// `wholeLeftEnd`, columns are added at the left until Page 1 holds the left
// end with its ink: with e from 20 on it would lie left of Page 1.
//
// A sheet of the rows added to the first on which the outline's ink does
// not fall, and which lies outside the outline, has nothing to cut: it is
// left out (its crosses would join it only to its neighbours). Where
// `skipEmpty`, such sheets of the first row are left out too; otherwise
// the first row is the one the print has always had.
SheetGrid LayOutSheets(SheetOutline& printPoints, int32_t pageWidth, int32_t pageHeight, bool halfLength,
                       bool skipEmpty = false, bool wholeLeftEnd = false);
