// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Units.h"
#include "printing/Stations.h"

#include <QByteArray>
#include <vector>

class CurveChain;

// The offsets table: the half-width at evenly spaced stations, so that a
// blank can be marked out with a batten where no printer is at hand.
namespace OffsetsTable {

// 25 mm, or an inch.
double defaultStepMm(Units units);

// A station every `stepMm` (above zero) from the left end of the board,
// the left end itself first, up to the last that lies on the board.
std::vector<Station> stations(const CurveChain& curve, double stepMm);

// The table as CSV: a header row naming the unit, then one row a station,
// the station and the half-width as decimal numbers, millimetres to 0.1 or
// inches to 0.01: "station (mm),half-width (mm)" then "25.0,231.4".
QByteArray csv(const std::vector<Station>& stations, Units units);

} // namespace OffsetsTable
