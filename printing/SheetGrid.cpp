// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/SheetGrid.h"

#include "design/Cubic.h"
#include "printing/OutlinePage.h"

#include <algorithm>
#include <cmath>

namespace {

// The outline's ink reaches this far past the curve.
constexpr int64_t InkReach = OutlinePenWidth / 2;

int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

int64_t ceilDiv(int64_t a, int64_t b)
{
    return -floorDiv(-a, b);
}

// The lowest the curve reaches on the page, y growing downwards: not its
// control points, which may lie farther out.
double lowestPoint(const Outline& P)
{
    double lowest = P[0].Y;
    for (int i = 0; i < 4; ++i) {
        const Bernstein y{double(P[3 * i].Y), double(P[3 * i + 1].Y), double(P[3 * i + 2].Y), double(P[3 * i + 3].Y)};
        lowest = std::max(lowest, y.range().second);
    }
    return lowest;
}

// The sheets from Page 1 up to the first one on which the outline's
// mid-length lies clear of the right-hand strip.
int32_t sheetsToMiddle(const SheetGrid& grid, int32_t middle)
{
    if (grid.columns <= 0)
        return grid.columns;
    int32_t k = 1;
    while (k < grid.columns && grid.shift * grid.overlap + (k - 1) * grid.stepAcross() < middle)
        ++k;
    return k;
}

// The rows that hold the ink of the outline below its centre line, the
// centre line's own included, with the outline placed on the first row.
void addRows(SheetGrid& grid, const Outline& P)
{
    if (grid.columns <= 0 || grid.stepDown() <= 0)
        return;
    const int64_t centre = CentreLineY(P);
    const int64_t top = centre - InkReach;
    const int64_t bottom = std::max<int64_t>(centre, std::ceil(lowestPoint(P))) + InkReach;
    // Row r shows the dots from r x stepDown to r x stepDown + PageHeight - 1.
    const int64_t first = std::min<int64_t>(0, floorDiv(top, grid.stepDown()));
    const int64_t last = std::max<int64_t>(0, ceilDiv(bottom - (grid.pageHeight - 1), grid.stepDown()));
    grid.topRow = int32_t(first);
    grid.rows = int32_t(last - first + 1);
}

} // namespace

Outline SheetGrid::onSheet(const Outline& placed, int32_t row, int32_t page) const
{
    Outline points = placed;
    for (TPoint& p : points) {
        p.X += (columns - page) * stepAcross();
        p.Y -= (topRow + row - 1) * stepDown();
    }
    return points;
}

SheetGrid LayOutSheets(Outline& printPoints, int32_t pageWidth, int32_t pageHeight, bool halfLength)
{
    SheetGrid grid;
    grid.pageWidth = pageWidth;
    grid.pageHeight = pageHeight;
    // Sheets share a strip of 5 % of their width.
    grid.overlap = pageWidth / 20;
    const int32_t length = printPoints[3].X - printPoints[0].X;
    grid.shift = RoundHalfEven(double(length) / grid.stepAcross());
    grid.columns = grid.shift + 2;
    grid.printed = halfLength ? sheetsToMiddle(grid, printPoints[0].X + length / 2) : grid.columns;
    const int32_t lift = RoundHalfEven(pageHeight / 3.0);
    for (TPoint& p : printPoints) {
        p.X -= grid.shift * pageWidth;
        p.Y -= lift;
    }
    addRows(grid, printPoints);
    return grid;
}
