// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/AssemblyMap.h"

#include "platform/Canvas.h"

// Puts the layout of a multi-sheet print into words: sentences, text rows, labelled cells and the
// lines drawn on a page. No state is kept; everything is worked out from the grid passed in, so
// call order does not matter. The phrases nest: the total goes into the count, the count into the
// laying instruction, and that is what gets drawn. Rows and pages count from 1, and the wording
// drops row numbers unless there are several rows.
QString AssemblyMap::total(const SheetGrid& grid)
{
    const int64_t sheets = grid.sheets();
    return sheets == 1 ? QStringLiteral("1 sheet") : QStringLiteral("%1 sheets").arg(sheets);
}

QString AssemblyMap::count(const SheetGrid& grid)
{
    // With 22 places and 12 sheets this gives ", 10 left out"; at zero nothing is added.
    const int64_t leftOut = grid.places() - grid.sheets();
    const QString without = leftOut > 0 ? QStringLiteral(", %1 left out").arg(leftOut) : QString();
    if (grid.rows <= 1)
        return total(grid) + without;
    // Each arg() fills the lowest marker still left, so the calls must keep the markers' order.
    return QStringLiteral("%1 in %2 rows of %3%4").arg(total(grid)).arg(grid.rows).arg(grid.printed).arg(without);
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

namespace {

// "11", "10 and 11", "1, 2 and 11".
QString listed(const QStringList& numbers)
{
    if (numbers.size() <= 1)
        return numbers.join(QString());
    return QStringLiteral("%1 and %2")
        .arg(numbers.mid(0, numbers.size() - 1).join(QStringLiteral(", ")), numbers.last());
}

} // namespace

QString AssemblyMap::notPrinted(const SheetGrid& grid)
{
    QStringList sentences;
    for (int32_t row = 1; row <= grid.rows; ++row) {
        QStringList pages;
        for (int32_t page = 1; page <= grid.printed; ++page)
            if (!grid.prints(row, page))
                pages << QString::number(page);
        // A row that prints whole adds no sentence, so a full grid gives the empty string draw()
        // tests for.
        if (pages.isEmpty())
            continue;
        const QString which =
            pages.size() == 1 ? QStringLiteral("Page %1").arg(pages[0]) : QStringLiteral("Pages %1").arg(listed(pages));
        const QString ofRow = grid.rows > 1 ? QStringLiteral(" of row %1").arg(row) : QString();
        sentences << QStringLiteral("%1%2 %3 not printed: nothing to cut.")
                         .arg(which, ofRow, pages.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    }
    return sentences.join(QLatin1Char(' '));
}

QStringList AssemblyMap::grid(const SheetGrid& grid)
{
    QStringList lines;
    for (int32_t r = 1; r <= grid.rows; ++r) {
        QStringList pages;
        for (int32_t page = 1; page <= grid.printed; ++page)
            pages << (grid.prints(r, page) ? QStringLiteral("Page %1").arg(page)
                                           : QStringLiteral("Page %1 (not printed)").arg(page));
        const QString row = pages.join(QStringLiteral(" | "));
        lines << (grid.rows <= 1 ? row : QStringLiteral("Row %1: %2").arg(r).arg(row));
    }
    return lines;
}

namespace {

QString ordinal(int64_t n)
{
    // 11, 12 and 13 take "th" in every hundred, so the last two digits are tested first: 21 gives
    // 21st, but 111 gives 111th.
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
    // Without the test on `printed`, rows without pages would give a list of empty lists.
    for (int32_t row = 1; row <= grid.rows && grid.printed > 0; ++row) {
        QStringList cells;
        for (int32_t page = 1; page <= grid.printed; ++page) {
            const QString label = grid.rows > 1 ? QStringLiteral("Page %1, row %2").arg(page).arg(row)
                                                : QStringLiteral("Page %1").arg(page);
            if (!grid.prints(row, page))
                cells << QStringLiteral("%1\nnot printed: nothing to cut").arg(label);
            else
                cells << QStringLiteral("%1\nprinted %2 of %3")
                             .arg(label, ordinal(printedAs(grid, row, page)))
                             .arg(grid.sheets());
        }
        rows << cells;
    }
    return rows;
}

// Counts the sheets printed earlier, adding prints() as 0 or 1: the whole rows above, then the
// higher-numbered pages of the sheet's own row. With 2 full rows of 12, Page 3 of row 2 has 12 + 9
// before it and is 22nd. The sheet itself is not tested, so cells() asks only about sheets that
// print.
int64_t AssemblyMap::printedAs(const SheetGrid& grid, int32_t row, int32_t page)
{
    int64_t before = 0;
    for (int32_t r = 1; r <= row; ++r)
        for (int32_t p = grid.printed; p >= (r == row ? page + 1 : 1); --p)
            before += grid.prints(r, p);
    return before + 1;
}

void AssemblyMap::draw(Canvas& canvas, const SheetGrid& grid)
{
    // The sheet's label lies at (100, 100).
    const int32_t lineHeight = canvas.TextHeight(QStringLiteral("H"));
    // Multiplying before dividing keeps the half line: a height of 41 gives 61 dots, not 41.
    canvas.TextOut(100, 100 + lineHeight * 3 / 2, line(grid));
    // Below the tape's line.
    const QString leftOut = notPrinted(grid);
    if (!leftOut.isEmpty())
        canvas.TextOut(100, 100 + lineHeight * 9 / 2, leftOut);
}
