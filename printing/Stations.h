// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"
#include "design/Units.h"

#include <QString>
#include <vector>

class Canvas;
class CurveChain;
struct Sheet;
struct SheetOutline;

// The stations on a full-size template, each a place along the board from
// the left end of its true extent (the end on Page 1) with the true
// half-width there, so that the taped sheets can be checked against the
// numbers with a tape measure before cutting: a tick across the centre line
// every 100 mm, or every 3 inches when the job is in inches, with the
// distance and the half-width written beside it.
namespace Stations {

// 100 mm, or 3 inches.
double stepMm(Units units);

// Every step from the left end, strictly between the board's two ends.
std::vector<Station> along(const CurveChain& curve, Units units);

// The two lines written beside a station: "300.0 mm" and "half-width
// 231.4 mm", or in feet and inches: "1' 3\"" and "half-width 9 1/8\"".
std::pair<QString, QString> caption(const Station& station, Units units);

// What a tape reads from the first station's tick to the last one's, for
// Page 1: "tape from the first to the last cross: 1,700.0 mm", or in feet
// and inches; empty with fewer than two stations.
QString tapeLine(const std::vector<Station>& stations, Units units);

// On one sheet, over its drawing: each station's tick, in a thin blue pen
// that cannot be taken for the black cut line, across the centre line at
// its place along the board, and its caption below the centre line, right
// of the tick. `extentLeftMm` is where the board's left end lies from the
// outline's x = 0 (a slider outline's left corners, P0), below zero where
// the end bows out past them.
void draw(Canvas& canvas, const Sheet& sheet, const SheetOutline& outline, const std::vector<Station>& stations,
          double extentLeftMm, Units units);

} // namespace Stations
