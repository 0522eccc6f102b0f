// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/SheetGrid.h"

#include "design/Cubic.h"
#include "printing/OutlinePage.h"

#include <QRectF>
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
double lowestPoint(const SheetOutline& outline)
{
    double lowest = outline.points[0].Y;
    for (int i = 0; i < outline.segments(); ++i)
        lowest = std::max(lowest, outline.segment(i).y().range().second);
    return lowest;
}

// The sheets from Page 1 up to the first one on which the outline's
// mid-length lies clear of the right-hand strip. Page k's strip starts at
// (e + 1) x PageWidth - (N - k) x (PageWidth - overlap) - overlap.
int32_t sheetsToMiddle(const SheetGrid& grid, int32_t middle)
{
    if (grid.columns <= 0)
        return grid.columns;
    const auto stripStart = [&](int32_t k) {
        return int64_t(grid.shift + 1) * grid.pageWidth - int64_t(grid.columns - k) * grid.stepAcross() - grid.overlap;
    };
    int32_t k = 1;
    while (k < grid.columns && stripStart(k) < middle)
        ++k;
    return k;
}

// Columns added at the left until Page 1 holds the left end with its ink:
// a long board on narrow paper would otherwise begin left of Page 1.
int32_t columnsForLeftEnd(const SheetGrid& grid, int32_t left)
{
    const int64_t onPage1 = left - int64_t(grid.shift) * grid.pageWidth + int64_t(grid.columns - 1) * grid.stepAcross();
    const int64_t missing = InkReach - onPage1;
    return missing <= 0 || grid.stepAcross() <= 0 ? 0 : int32_t(ceilDiv(missing, grid.stepAcross()));
}

// The rows that hold the ink of the outline below its centre line, the
// centre line's own included, with the outline placed on the first row.
void addRows(SheetGrid& grid, const SheetOutline& P)
{
    if (grid.columns <= 0 || grid.stepDown() <= 0)
        return;
    const int64_t centre = P.centre;
    const int64_t top = centre - InkReach;
    const int64_t bottom = std::max<int64_t>(centre, std::ceil(lowestPoint(P))) + InkReach;
    // Row r shows the dots from r x stepDown to r x stepDown + PageHeight - 1.
    const int64_t first = std::min<int64_t>(0, floorDiv(top, grid.stepDown()));
    const int64_t last = std::max<int64_t>(0, ceilDiv(bottom - (grid.pageHeight - 1), grid.stepDown()));
    grid.topRow = int32_t(first);
    grid.rows = int32_t(last - first + 1);
}

// An area of a sheet in its own dots, grown by the ink's reach.
struct Area {
    double left, top, right, bottom;

    bool holds(QPointF p) const { return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom; }
    bool meets(const QRectF& box) const
    {
        return box.left() <= right && box.right() >= left && box.top() <= bottom && box.bottom() >= top;
    }
};

// Whether the segment from a to b crosses the area (Liang-Barsky).
bool crosses(const Area& area, QPointF a, QPointF b)
{
    double t0 = 0, t1 = 1;
    const QPointF d = b - a;
    const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {a.x() - area.left, area.right - a.x(), a.y() - area.top, area.bottom - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

QRectF hull(const Cubic& c)
{
    const double xs[4] = {c.p0.x(), c.p1.x(), c.p2.x(), c.p3.x()};
    const double ys[4] = {c.p0.y(), c.p1.y(), c.p2.y(), c.p3.y()};
    const auto [left, right] = std::minmax_element(xs, xs + 4);
    const auto [top, bottom] = std::minmax_element(ys, ys + 4);
    return QRectF(QPointF(*left, *top), QPointF(*right, *bottom));
}

// Halves the segment until it lies within a dot of its chord, or clear of
// the area.
bool crosses(const Area& area, const Cubic& c)
{
    if (!area.meets(hull(c)))
        return false;
    if (area.holds(c.p0) || area.holds(c.p3))
        return true;
    if (c.flatness() < 1)
        return crosses(Area{area.left - 1, area.top - 1, area.right + 1, area.bottom + 1}, c.p0, c.p3);
    const auto [first, second] = c.halves();
    return crosses(area, first) || crosses(area, second);
}

// Whether `p` lies inside the closed outline: its crossings of a ray to the
// right, along the curve drawn as short chords.
bool inside(const SheetOutline& P, QPointF p)
{
    constexpr int Chords = 64;
    bool in = false;
    for (int i = 0; i < P.segments(); ++i) {
        const Cubic c = P.segment(i);
        QPointF a = c.p0;
        for (int k = 1; k <= Chords; ++k) {
            const QPointF b = c.at(double(k) / Chords);
            if ((a.y() > p.y()) != (b.y() > p.y()) &&
                p.x() < a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y()))
                in = !in;
            a = b;
        }
    }
    return in;
}

// Whether the sheet holding `points` (the outline as it falls on it) has
// anything to cut: the outline's ink or the centre line's on it, or the
// sheet inside the outline, where it holds the template together.
bool carriesOutline(const SheetOutline& points, const SheetGrid& grid)
{
    const Area area{-double(InkReach), -double(InkReach), double(grid.pageWidth - 1 + InkReach),
                    double(grid.pageHeight - 1 + InkReach)};
    for (int i = 0; i < points.segments(); ++i)
        if (crosses(area, points.segment(i)))
            return true;
    const double centre = points.centre;
    if (crosses(area, QPointF(points.left, centre), QPointF(points.right, centre)))
        return true;
    return inside(points, QPointF(grid.pageWidth / 2.0, grid.pageHeight / 2.0));
}

// The sheets with nothing to cut, of the added rows and, where `firstRowToo`,
// of the first.
void leaveOutEmpty(SheetGrid& grid, const SheetOutline& placed, bool firstRowToo)
{
    grid.leftOut.assign(size_t(grid.places()), false);
    const int32_t firstRow = 1 - grid.topRow;
    for (int32_t row = 1; row <= grid.rows; ++row) {
        if (row == firstRow && !firstRowToo)
            continue;
        for (int32_t page = 1; page <= grid.printed; ++page)
            grid.leftOut[size_t(row - 1) * grid.printed + page - 1] =
                !carriesOutline(grid.onSheet(placed, row, page), grid);
    }
}

} // namespace

int64_t SheetGrid::sheets() const
{
    return places() - std::count(leftOut.begin(), leftOut.end(), true);
}

bool SheetGrid::prints(int32_t row, int32_t page) const
{
    const size_t at = size_t(row - 1) * printed + page - 1;
    return at >= leftOut.size() || !leftOut[at];
}

int32_t SheetGrid::firstRowPrinting(int32_t page) const
{
    int32_t row = 1;
    while (row < rows && !prints(row, page))
        ++row;
    return row;
}

int32_t SheetGrid::lastRowPrinting(int32_t page) const
{
    int32_t row = rows;
    while (row > 1 && !prints(row, page))
        --row;
    return row;
}

SheetOutline SheetGrid::onSheet(const SheetOutline& placed, int32_t row, int32_t page) const
{
    SheetOutline points = placed;
    points.move((columns - page) * stepAcross(), -(topRow + row - 1) * stepDown());
    return points;
}

SheetGrid LayOutSheets(SheetOutline& printPoints, int32_t pageWidth, int32_t pageHeight, bool halfLength,
                       bool skipEmpty, bool wholeLeftEnd)
{
    SheetGrid grid;
    grid.pageWidth = pageWidth;
    grid.pageHeight = pageHeight;
    // Sheets share a strip of 5 % of their width.
    grid.overlap = pageWidth / 20;
    const int32_t length = printPoints.length();
    grid.shift = RoundHalfEven(double(length) / grid.stepAcross());
    grid.columns = grid.shift + 2;
    if (wholeLeftEnd)
        grid.columns += columnsForLeftEnd(grid, printPoints.left);
    grid.printed = halfLength ? sheetsToMiddle(grid, printPoints.middle()) : grid.columns;
    const int32_t lift = RoundHalfEven(pageHeight / 3.0);
    printPoints.move(-grid.shift * pageWidth, -lift);
    addRows(grid, printPoints);
    leaveOutEmpty(grid, printPoints, skipEmpty);
    return grid;
}
