// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Cubic.h"
#include "design/Outline.h"

#include <QPointF>
#include <array>

// A box around a curve, y upwards.
struct CurveExtent {
    double left = 0, right = 0, bottom = 0, top = 0;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// Where a line across the board meets the outline: the y of the lowest and
// of the highest crossing. Both are 0 off the board.
struct Section {
    double lowest = 0, highest = 0;
    double width() const { return highest - lowest; }
    // The farthest the outline reaches from the centre line here.
    double halfWidth() const;
};

// An outline as the board it stands for: its four cubic segments at true
// size in millimetres, one design unit being 2 mm, the left corners on
// x = 0 and the centre line on y = 0, y growing upwards. The centre line
// lies half-way between the right end's corners (CentreLineY). All it
// tells is taken from the curves themselves, never from a drawing.
class BoardCurve {
public:
    static constexpr double MmPerUnit = 2.0;

    // `outlinePoints` in main-window coordinates, as the redraw computes
    // them, y growing downwards.
    explicit BoardCurve(const Outline& outlinePoints);

    // The 13 control points; point 12 equals point 0.
    const std::array<QPointF, 13>& points() const { return points_; }
    // Segment 0 is the lower long side from left to right, 1 the right end
    // running up, 2 the upper long side running back, 3 the left end.
    Cubic segment(int i) const { return {points_[3 * i], points_[3 * i + 1], points_[3 * i + 2], points_[3 * i + 3]}; }
    static constexpr int Segments = 4;

    // The tight box around the curve, not around its control points.
    const CurveExtent& extent() const { return extent_; }
    // Along the board: the length of the extent.
    double length() const { return extent_.width(); }

    // The line across the board `station` mm from the left end of the
    // extent. Where the outline crosses itself the line may meet it more
    // than twice: the section runs from the lowest crossing to the highest.
    // Where a straight end lies on the line, all of the end counts.
    Section sectionAt(double station) const;
    double halfWidthAt(double station) const { return sectionAt(station).halfWidth(); }
    double widthAt(double station) const { return sectionAt(station).width(); }

    // From the lower corner to the upper one of each end; below zero when
    // the lower corner lies above the upper one (the outline inside out).
    double leftCornerWidth() const { return points_[9].y() - points_[0].y(); }
    double rightCornerWidth() const { return points_[6].y() - points_[3].y(); }

private:
    std::array<QPointF, 13> points_;
    CurveExtent extent_;
};
