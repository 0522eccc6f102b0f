// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Cubic.h"

#include <vector>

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

// Where each of the outline's four parts starts in its chain of segments.
// The lower long side always starts at segment 0; a part that starts where
// the next one does has no segments (an end that closes in a point).
struct ChainParts {
    int rightEnd = 0;  // the nose, running up
    int upperSide = 0; // the upper long side, running back
    int leftEnd = 0;   // the tail, running down to where the chain began
};

// An outline as the board it stands for: a closed chain of cubic segments
// at true size in millimetres, the board along x, its centre line on y = 0,
// y growing upwards. The chain runs from the tail's lower corner along the
// lower long side to the nose, round the nose, back along the upper side
// and round the tail; each segment starts where the one before it ends.
// All it tells is taken from the curves themselves, never from a drawing.
class CurveChain {
public:
    // At least one segment; `parts` in order within them.
    CurveChain(std::vector<Cubic> segments, ChainParts parts);

    int segmentCount() const { return int(segments_.size()); }
    const Cubic& segment(int i) const { return segments_[i]; }
    const std::vector<Cubic>& segments() const { return segments_; }
    const ChainParts& parts() const { return parts_; }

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

    // From the lower corner to the upper one of each end, the corners being
    // where the long sides meet the ends; 0 for an end that closes in a
    // point, below zero when the lower corner lies above the upper one (the
    // outline inside out).
    double leftCornerWidth() const { return startOf(parts_.leftEnd).y() - startOf(0).y(); }
    double rightCornerWidth() const { return startOf(parts_.upperSide).y() - startOf(parts_.rightEnd).y(); }

    // The segments [first, last) of the lower and of the upper long side.
    std::pair<int, int> lowerSide() const { return {0, parts_.rightEnd}; }
    std::pair<int, int> upperSide() const { return {parts_.upperSide, parts_.leftEnd}; }

private:
    // Where segment i starts; the chain's start for i = segmentCount().
    QPointF startOf(int i) const { return segments_[i % segments_.size()].p0; }

    std::vector<Cubic> segments_;
    ChainParts parts_;
    CurveExtent extent_;
};
