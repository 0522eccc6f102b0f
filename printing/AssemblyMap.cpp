// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/AssemblyMap.h"

#include "platform/Canvas.h"

QString AssemblyMap::total(const SheetGrid& grid)
{
    const int64_t sheets = grid.sheets();
    return sheets == 1 ? QStringLiteral("1 sheet") : QStringLiteral("%1 sheets").arg(sheets);
}

QString AssemblyMap::count(const SheetGrid& grid)
{
    if (grid.rows <= 1)
        return total(grid);
    return QStringLiteral("%1 in %2 rows of %3").arg(total(grid)).arg(grid.rows).arg(grid.printed);
}

QString AssemblyMap::line(const SheetGrid& grid)
{
    const QString across = QStringLiteral("Page 1 at the left to Page %1 at the right").arg(grid.printed);
    if (grid.rows <= 1)
        return QStringLiteral("Lay the %1 side by side: %2.").arg(count(grid), across);
    return QStringLiteral("Lay the %1: %2, row 1 at the top to row %3 at the bottom.")
        .arg(count(grid), across)
        .arg(grid.rows);
}

QStringList AssemblyMap::grid(const SheetGrid& grid)
{
    QStringList pages;
    for (int32_t page = 1; page <= grid.printed; ++page)
        pages << QStringLiteral("Page %1").arg(page);
    const QString row = pages.join(QStringLiteral(" | "));
    if (grid.rows <= 1)
        return {row};
    QStringList lines;
    for (int32_t r = 1; r <= grid.rows; ++r)
        lines << QStringLiteral("Row %1: %2").arg(r).arg(row);
    return lines;
}

namespace {

QString ordinal(int64_t n)
{
    const int64_t lastTwo = n % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

} // namespace

QList<QStringList> AssemblyMap::cells(const SheetGrid& grid)
{
    QList<QStringList> rows;
    for (int32_t row = 1; row <= grid.rows && grid.printed > 0; ++row) {
        QStringList cells;
        for (int32_t page = 1; page <= grid.printed; ++page) {
            const QString label = grid.rows > 1 ? QStringLiteral("Page %1, row %2").arg(page).arg(row)
                                                : QStringLiteral("Page %1").arg(page);
            cells << QStringLiteral("%1\nprinted %2 of %3")
                         .arg(label, ordinal(printedAs(grid, row, page)))
                         .arg(grid.sheets());
        }
        rows << cells;
    }
    return rows;
}

int64_t AssemblyMap::printedAs(const SheetGrid& grid, int32_t row, int32_t page)
{
    return int64_t(row - 1) * grid.printed + (grid.printed - page + 1);
}

void AssemblyMap::draw(Canvas& canvas, const SheetGrid& grid)
{
    // The sheet's label lies at (100, 100).
    const int32_t lineHeight = canvas.TextHeight(QStringLiteral("H"));
    canvas.TextOut(100, 100 + lineHeight * 3 / 2, line(grid));
}
