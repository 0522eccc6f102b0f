// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"

// The default outline with corners 0 and 3 `length` design units apart; the
// rest of the points play no part in how many sheets are printed.
inline Outline OutlineOfLength(int32_t length)
{
    Outline points = ComputeOutline(Sliders{});
    points[3].X = points[0].X + length;
    return points;
}
