// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// A point of a drawing surface: X to the right, Y downwards.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};
