// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/OffsetsTable.h"

#include "design/CurveChain.h"

#include <cmath>
#include <stdexcept>

namespace {

// A station this close past the right end still lies on the board: the
// step times a whole number may miss the length by a rounding.
constexpr double OnTheBoardMm = 1e-9;

QByteArray number(double mm, Units units)
{
    const double value = units == Units::Inches ? mm / MmPerInch : mm;
    QByteArray text = QByteArray::number(value, 'f', units == Units::Inches ? 2 : 1);
    if (text.startsWith('-') && text.count('0') == text.size() - 2) // "-0.0" is 0
        text.remove(0, 1);
    return text;
}

} // namespace

double OffsetsTable::defaultStepMm(Units units)
{
    return units == Units::Inches ? MmPerInch : 25.0;
}

std::vector<Station> OffsetsTable::stations(const CurveChain& curve, double stepMm)
{
    if (!(stepMm > 0) || !std::isfinite(stepMm))
        throw std::invalid_argument("the step between stations must be above zero");
    std::vector<Station> found;
    const double length = curve.length();
    for (long k = 0; k * stepMm <= length + OnTheBoardMm; ++k) {
        const double at = std::min(k * stepMm, length);
        found.push_back({at, curve.halfWidthAt(at)});
    }
    return found;
}

QByteArray OffsetsTable::csv(const std::vector<Station>& stations, Units units)
{
    const QByteArray unit = units == Units::Inches ? "in" : "mm";
    QByteArray text = "station (" + unit + "),half-width (" + unit + ")\n";
    for (const Station& s : stations)
        text += number(s.at, units) + ',' + number(s.halfWidth, units) + '\n';
    return text;
}
