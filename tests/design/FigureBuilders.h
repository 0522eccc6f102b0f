// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/StationFigures.h"
#include "design/Units.h"

#include <optional>

// A shaper's figures written as the tests' tables write them: a board of a
// length and perhaps a width, then its 12 in widths and its tail.

inline double inches(double in)
{
    return in * MmPerInch;
}

inline BoardFigures Board(double length, std::optional<double> width = std::nullopt)
{
    BoardFigures f;
    f.length = length;
    f.width = width;
    return f;
}

inline BoardFigures With12In(BoardFigures f, double nose, double tail)
{
    f.noseWidth12In = nose;
    f.tailWidth12In = tail;
    return f;
}

inline BoardFigures WithTail(BoardFigures f, TailKind kind, std::optional<double> width = std::nullopt)
{
    f.tailKind = kind;
    f.tailWidth = width;
    return f;
}
