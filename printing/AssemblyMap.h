// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "printing/SheetGrid.h"

#include <QList>
#include <QString>
#include <QStringList>

class Canvas;

// How the sheets of a full-size print lie together, rows and columns and
// which page goes where, told so that nobody has to work it out from the
// labels.
namespace AssemblyMap {

// Every sheet the job prints: "1 sheet", "24 sheets".
QString total(const SheetGrid& grid);

// "8 sheets", or where there are rows "24 sheets in 2 rows of 12"; with
// the sheets left out told: "12 sheets in 2 rows of 11, 10 left out".
QString count(const SheetGrid& grid);

// One line: "Lay the 24 sheets in 2 rows of 12: Page 1 at the left to
// Page 12 at the right, row 1 at the top to row 2 at the bottom."
QString line(const SheetGrid& grid);

// The sheets left out, keeping the numbers they would have had: "Page 11
// is not printed: nothing to cut.", or a sentence for each row where there
// are rows: "Pages 1, 2 and 11 of row 2 are not printed: nothing to cut."
// Empty where every sheet prints.
QString notPrinted(const SheetGrid& grid);

// The map as the sheets lie, a line for each row, top row first, left to
// right: "Row 1: Page 1 | Page 2 | ... | Page 12"; one row is written
// without its row number; a sheet left out is followed by "(not printed)".
QStringList grid(const SheetGrid& grid);

// The sheets as they lie, for the preview to draw: a list for each row,
// top row first, of a cell for each sheet, left to right, naming it as its
// label does and telling where it comes in the job: "Page 3, row 2\n
// printed 10th of 24", or for a sheet left out "Page 11, row 2\nnot
// printed: nothing to cut". One row is named without its row number.
QList<QStringList> cells(const SheetGrid& grid);

// Where the sheet labelled Page `page` of row `row` (1 at the top) comes in
// the job's pages, 1 for the first printed: each row from Page `printed`
// down to Page 1, the top row first, the sheets left out passed over.
int64_t printedAs(const SheetGrid& grid, int32_t row, int32_t page);

// The line on Page 1 of the top row, under the sheet's label, and the
// sheets left out under the lines the sheet already carries there.
void draw(Canvas& canvas, const SheetGrid& grid);

} // namespace AssemblyMap
