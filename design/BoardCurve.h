// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/CurveChain.h"
#include "design/Outline.h"

#include <QPointF>
#include <array>

// A slider outline as the board it stands for: its four cubic segments at
// true size in millimetres, one design unit being 2 mm, the left corners on
// x = 0 and the centre line on y = 0, y growing upwards. The centre line
// lies half-way between the right end's corners (CentreLineY). Measured and
// checked as any chain (CurveChain).
class BoardCurve : public CurveChain {
public:
    static constexpr double MmPerUnit = 2.0;

    // `outlinePoints` in main-window coordinates, as the redraw computes
    // them, y growing downwards.
    explicit BoardCurve(const Outline& outlinePoints);

    // The 13 control points; point 12 equals point 0.
    const std::array<QPointF, 13>& points() const { return points_; }
    // Segment 0 is the lower long side from left to right, 1 the right end
    // running up, 2 the upper long side running back, 3 the left end.
    static constexpr int Segments = 4;

private:
    BoardCurve(const std::array<QPointF, 13>& points);

    std::array<QPointF, 13> points_;
};
