// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPointF>

#include <algorithm>
#include <array>
#include <utility>

// Parameters of a cubic: at most three, as many times as a cubic that is
// not constant can take one value.
class Parameters {
public:
    void add(double t)
    {
        if (n_ < int(t_.size()))
            t_[n_++] = t;
    }
    int size() const { return n_; }
    double back() const { return t_[n_ - 1]; }
    const double* begin() const { return t_.data(); }
    const double* end() const { return t_.data() + n_; }

private:
    std::array<double, 3> t_{};
    int n_ = 0;
};

// One coordinate of a cubic Bezier segment, b0 at t = 0 to b3 at t = 1, in
// Bernstein form. Nothing here is taken from samples: the turning points
// are the roots of the derivative, and a value is found by halving the
// stretch between turning points that holds it, where the cubic is
// monotonic, down to the last bit of a double.
struct Bernstein {
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0;

    double at(double t) const;
    // All four coefficients equal: the coordinate never changes.
    bool constant() const { return b0 == b1 && b1 == b2 && b2 == b3; }
    // Strictly monotonic on [0, 1]: its derivative's coefficients share a
    // sign and are not all zero, so no value is taken twice.
    bool monotonic() const;
    // Where the derivative is zero strictly inside (0, 1), ascending: the
    // places where the coordinate turns back, and between them it is
    // monotonic.
    Parameters turningPoints() const;
    // Least and greatest value on [0, 1].
    std::pair<double, double> range() const;
    // Every t in [0, 1] where the coordinate is `value`, ascending; none
    // for a constant coordinate (the caller sees it with constant()).
    Parameters solve(double value) const;
};

// The distance from p to the segment from a to b.
double DistanceToSegment(QPointF p, QPointF a, QPointF b);

// A cubic Bezier segment from p0 to p3, drawn towards p1 and p2.
struct Cubic {
    QPointF p0, p1, p2, p3;

    Bernstein x() const { return {p0.x(), p1.x(), p2.x(), p3.x()}; }
    Bernstein y() const { return {p0.y(), p1.y(), p2.y(), p3.y()}; }
    QPointF at(double t) const { return {x().at(t), y().at(t)}; }
    // The cubic on [0, t] and on [t, 1] (de Casteljau), each again a cubic.
    std::pair<Cubic, Cubic> split(double t) const;
    std::pair<Cubic, Cubic> halves() const { return split(0.5); }
    // The cubic on [t0, t1].
    Cubic part(double t0, double t1) const;
    // How far the curve may lie from its chord, p0 to p3: it lies in the
    // hull of its control points, and no point of the hull lies farther
    // from the chord than p1 or p2. Measured to the chord as a segment, not
    // as a line, it also holds a curve that overshoots the chord's ends.
    double flatness() const { return std::max(DistanceToSegment(p1, p0, p3), DistanceToSegment(p2, p0, p3)); }
};
