// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/CurveChain.h"
#include "platform/Types.h"

#include <QString>
#include <vector>

// Where the main window draws a station outline: the tail's end where a
// slider outline's left corners lie, the centre line on theirs, at a scale
// that fits any board from a street deck to a paddleboard above the
// description list. The zoom window magnifies that drawing as it magnifies
// a slider outline's.
namespace StationDrawing {

inline constexpr int Left = 50;          // the tail's end, x on the main window
inline constexpr int CentreLine = 130;   // y of the centre line
inline constexpr int FitLength = 950;    // pixels the board may take along
inline constexpr int FitHalfWidth = 125; // pixels it may take each side of the centre line

// The millimetres one pixel stands for: the least tenth at which the whole
// board fits.
double ScaleFor(const CurveChain& curve);
// "Drawn at 1:2.4 — readouts measured at that scale".
QString ScaleText(double mmPerPixel);

// A point of the board (mm, y upwards) on the main window.
TPoint MainPoint(QPointF mm, double mmPerPixel);
// The chain as PolyBezier points, its start and then three a segment, on
// the main window and on a zoom window of the given client size panned by
// `zoomPan` percent of its width.
std::vector<TPoint> MainPoints(const CurveChain& curve, double mmPerPixel);
TPoint ZoomPoint(QPointF mm, double mmPerPixel, int clientWidth, int clientHeight, int32_t zoomPan);
std::vector<TPoint> ZoomPoints(const CurveChain& curve, double mmPerPixel, int clientWidth, int clientHeight,
                               int32_t zoomPan);

} // namespace StationDrawing
