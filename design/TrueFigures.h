// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/CurveChain.h"
#include "design/Measurements.h"
#include "design/Outline.h"
#include "design/OutlineCheck.h"
#include "design/Units.h"

#include <QString>
#include <QStringList>
#include <array>

// One outline's true figures as the program shows them beside the drawing
// and prints them for `board --measure`: measured from the curves, and
// checked for what makes it no board.
struct TrueFigures {
    Measurements measured;
    OutlineCheck check;
    // Across the middle of the length, where the readout Edit2 measures on
    // the drawing.
    double middleWidth = 0;
};

// `outlinePoints` in main-window coordinates, as the redraw computes them.
TrueFigures MeasureOutline(const Outline& outlinePoints);
// Any outline, such as DesignCurve gives for a design of either kind.
TrueFigures MeasureCurve(const CurveChain& curve);

// One figure as it is written: its name on the command line ("width at 12
// in"), its caption in the window ("Width at 12 in"), its value in `units`
// ("19 5/8\"") and what it is, for tooltips and screen readers.
struct FigureText {
    QString name;
    QString caption;
    QString value;
    QString description;
};

// Length, width, the width 12 inches from the ends (empty for a board
// shorter than ShortestWith12InWidthsMm, which has none), the corner width
// and the waist ("none" where the sides do not bow in), in that order. Lengths
// are written in feet and inches, widths in inches; where the two ends
// differ, both are written and named, the nose first as shapers write
// them: "nose 14 3/4\" / tail 15 1/4\"".
inline constexpr int FigureCount = 5;
inline constexpr int WaistFigure = 4;
std::array<FigureText, FigureCount> FigureTexts(const Measurements& measured, Units units);

// Figures written as long as any outline's can be, in either units (below
// zero, four digits before the point, 15/16 of an inch, the two ends
// apart): the fields that show them are made wide enough for these.
Measurements LongestFigures();

// The lines of `board --measure`: "length: 1881.0 mm", one a figure, the
// waist and the widths at 12 in only where there are some.
QStringList FigureLines(const Measurements& measured, Units units);

// Where the board is widest, from the middle of its length ("Widest 235.5 mm
// behind the middle, towards the tail"), where its two ends differ; empty
// where they are alike, since a symmetric board is widest at the middle.
QString WidePointText(const Measurements& measured, Units units);

// What the window says of an outline that is no board, one sentence after
// another; empty for a board.
QString FaultText(const OutlineCheck& check, Units units);
