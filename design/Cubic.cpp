// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/Cubic.h"

#include <algorithm>
#include <cmath>

// Evaluates, inverts and cuts cubic Bezier segments. Single coordinates are handled in Bernstein
// form: turningPoints solves the quadratic derivative, range compares the values found there, and
// solve searches the monotonic stretches between them. Whole segments are cut by split, which part
// applies up to twice.
double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // Clamping keeps the nearest point between a and b; when they coincide, t stays 0, which
    // avoids dividing by zero and measures to a.
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF gap = p - (a + t * ab);
    return std::hypot(gap.x(), gap.y());
}

double Bernstein::at(double t) const
{
    const double u = 1 - t;
    return u * u * u * b0 + 3 * u * u * t * b1 + 3 * u * t * t * b2 + t * t * t * b3;
}

bool Bernstein::monotonic() const
{
    const double d0 = b1 - b0, d1 = b2 - b1, d2 = b3 - b2;
    return (d0 >= 0 && d1 >= 0 && d2 >= 0 && (d0 > 0 || d1 > 0 || d2 > 0)) ||
           (d0 <= 0 && d1 <= 0 && d2 <= 0 && (d0 < 0 || d1 < 0 || d2 < 0));
}

Parameters Bernstein::turningPoints() const
{
    // The derivative over 3 is d0 (1-t)^2 + 2 d1 t(1-t) + d2 t^2, that is
    // a t^2 + b t + c with:
    const double d0 = b1 - b0, d1 = b2 - b1, d2 = b3 - b2;
    const double a = d0 - 2 * d1 + d2, b = 2 * (d1 - d0), c = d0;
    double roots[2];
    int n = 0;
    // The derivative is then linear, with one root, or constant, with none to report.
    if (a == 0) {
        if (b != 0)
            roots[n++] = -c / b;
    } else {
        const double discriminant = b * b - 4 * a * c;
        if (discriminant >= 0) {
            // The form that loses no digits to cancellation.
            const double q = -(b + std::copysign(std::sqrt(discriminant), b)) / 2;
            if (q != 0) {
                roots[n++] = q / a;
                roots[n++] = c / q;
            } else {
                roots[n++] = 0; // b and c are both zero
            }
        }
    }
    std::sort(roots, roots + n);
    Parameters inside;
    for (int i = 0; i < n; ++i) {
        // The ends are left out because range and solve add them themselves. A double root counts
        // once: coefficients 0, 1, 0, 1 give 0.5 twice.
        if (roots[i] > 0 && roots[i] < 1 && (inside.size() == 0 || roots[i] != inside.back()))
            inside.add(roots[i]);
    }
    return inside;
}

std::pair<double, double> Bernstein::range() const
{
    // For 0, 1, 1, 0 the ends give 0 and the turning point 0.5 gives 0.75, so the range stops
    // short of the control value 1.
    double least = std::min(b0, b3), greatest = std::max(b0, b3);
    for (double t : turningPoints()) {
        const double v = at(t);
        least = std::min(least, v);
        greatest = std::max(greatest, v);
    }
    return {least, greatest};
}

Parameters Bernstein::solve(double value) const
{
    Parameters found;
    if (constant())
        return found;
    // Room for 0, at most two turning points and 1.
    std::array<double, 4> stops{0};
    int count = 1;
    for (double t : turningPoints())
        stops[count++] = t;
    stops[count++] = 1;

    double lo = stops[0], fLo = at(lo) - value;
    // Later stops are tested only as the upper end of a stretch, so a root on a stop is added
    // once.
    if (fLo == 0)
        found.add(lo);
    for (int i = 1; i < count; ++i) {
        const double hi = stops[i], fHi = at(hi) - value;
        if (fHi == 0) {
            found.add(hi);
        } else if ((fLo < 0 && fHi > 0) || (fLo > 0 && fHi < 0)) {
            // Monotonic between the stops: one root, halved down to the
            // last bit.
            double a = lo, b = hi, fA = fLo;
            for (;;) {
                const double mid = a + (b - a) / 2;
                // No double is left between a and b, so halving further would never end.
                if (mid <= a || mid >= b)
                    break;
                const double fMid = at(mid) - value;
                if (fMid == 0) {
                    a = b = mid;
                    break;
                }
                // The half whose ends differ in sign is kept, so the root stays between a and b.
                if ((fMid < 0) == (fA < 0)) {
                    a = mid;
                    fA = fMid;
                } else {
                    b = mid;
                }
            }
            found.add(a + (b - a) / 2);
        }
        lo = hi;
        fLo = fHi;
    }
    return found;
}

std::pair<Cubic, Cubic> Cubic::split(double t) const
{
    const auto between = [t](QPointF a, QPointF b) { return a + t * (b - a); };
    const QPointF p01 = between(p0, p1), p12 = between(p1, p2), p23 = between(p2, p3);
    const QPointF p012 = between(p01, p12), p123 = between(p12, p23);
    const QPointF at = between(p012, p123);
    return {Cubic{p0, p01, p012, at}, Cubic{at, p123, p23, p3}};
}

Cubic Cubic::part(double t0, double t1) const
{
    // Returning the start point here also keeps t1 above zero for the division below.
    if (t1 <= 0)
        return Cubic{p0, p0, p0, p0};
    const Cubic head = t1 >= 1 ? *this : split(t1).first;
    // The head has its own 0 to 1, so t0 is rescaled: part(0.25, 0.5) cuts the head at 0.5.
    return t0 <= 0 ? head : head.split(std::min(t0 / t1, 1.0)).second;
}
