// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/StationFigures.h"
#include "design/Units.h"

#include <QString>
#include <QtGlobal>
#include <vector>

// The five boards the station outlines are tried on, from a street deck to
// a paddleboard, as a shaper gives their figures.
struct NamedBoard {
    QString name;
    BoardFigures figures;
};

inline std::vector<NamedBoard> FiveBoards()
{
    const auto inches = [](double in) { return in * MmPerInch; };
    const auto board = [&](double length, double width, std::optional<double> nose = std::nullopt,
                           std::optional<double> tail = std::nullopt, std::optional<TailKind> kind = std::nullopt) {
        BoardFigures f;
        f.length = inches(length);
        f.width = inches(width);
        if (nose)
            f.noseWidth12In = inches(*nose);
        if (tail)
            f.tailWidth12In = inches(*tail);
        f.tailKind = kind;
        return f;
    };
    return {
        {QStringLiteral("street deck 32 x 8 1/4"), board(32, 8.25)},
        {QStringLiteral("shortboard 6'0 x 19 1/2, squash"), board(72, 19.5, 11.5, 14.25, TailKind::Squash)},
        {QStringLiteral("fish 5'6 x 21, swallow"), board(66, 21, 16, 15.5, TailKind::Swallow)},
        {QStringLiteral("longboard 9'1 x 22 1/2"), board(109, 22.5, 17.5, 14.5)},
        {QStringLiteral("paddleboard 10'6 x 31"), board(126, 31)},
    };
}

// The station design of `figures`, which must make one: a test stops here
// when they do not.
inline StationDesign DesignOf(const BoardFigures& figures)
{
    const StationResult made = FromFigures(figures);
    if (!made)
        qFatal("no board: %s", qPrintable(made.refusal));
    return made.outline->design();
}
