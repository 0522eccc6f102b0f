// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"

#include <QString>
#include <cstdint>

// One sheet of a full-size print, in its own printer dots: where it lies
// among the rows and columns of sheets and how many dots make a millimetre
// on paper.
struct Sheet {
    int32_t number = 1;  // as labelled: Page 1 is the left-most sheet
    int32_t printed = 1; // the job prints Page 1 to Page `printed`
    int32_t width = 0;   // PageWidth
    int32_t height = 0;  // PageHeight
    int32_t overlap = 0; // the strip each sheet shares with its neighbour
    // From the calibration: PageWidth dots span the calibrated width.
    double dotsPerMmAcross = 1;
    double dotsPerMmDown = 1;
    int32_t row = 1; // 1 at the top
    int32_t rows = 1;

    bool hasLeftNeighbour() const { return number > 1; }
    bool hasRightNeighbour() const { return number < printed; }
    bool hasUpperNeighbour() const { return row > 1; }
    bool hasLowerNeighbour() const { return row < rows; }

    // "Page 3", or "Page 3, row 2" where there is more than one row.
    QString label() const
    {
        return rows > 1 ? QStringLiteral("Page %1, row %2").arg(number).arg(row)
                        : QStringLiteral("Page %1").arg(number);
    }

    // Millimetres on paper in dots, across the sheet and down it.
    int32_t across(double mm) const { return RoundHalfEven(mm * dotsPerMmAcross); }
    int32_t down(double mm) const { return RoundHalfEven(mm * dotsPerMmDown); }
    // A thin pen, about a tenth of a millimetre: an odd width, so that a
    // line lies evenly about its coordinate.
    int32_t thinPen() const { return 2 * across(0.05) + 1; }
};
