// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/TrueFigures.h"

#include "design/BoardCurve.h"
#include "design/StationFigures.h"

#include <cmath>

namespace {

// The nose's figure and the tail's, nose first as shapers write them,
// each named: "nose 392.3 / tail 476.5 mm", the unit once. One figure
// where both ends agree to what is shown.
QString bothEnds(double nose, double tail, Units units)
{
    // The ends are compared as formatted text, not as numbers, so a difference too small to show
    // in these units gives one figure instead of two that read the same.
    const QString noseText = FormatWidth(nose, units), tailText = FormatWidth(tail, units);
    if (noseText == tailText)
        return noseText;
    // Only the nose's text loses its unit: "392.3 mm" is cut by three characters to "392.3", and
    // the tail's keeps its own. Text in inches does not end in " mm" and stays whole.
    const QString mm = QStringLiteral(" mm");
    return QStringLiteral("nose %1 / tail %2")
        .arg(noseText.endsWith(mm) ? noseText.chopped(mm.size()) : noseText, tailText);
}

} // namespace

TrueFigures MeasureOutline(const Outline& outlinePoints)
{
    // Going through MeasureCurve gives drawn points the same measuring and checking as any other
    // chain.
    return MeasureCurve(BoardCurve(outlinePoints));
}

TrueFigures MeasureCurve(const CurveChain& curve)
{
    // The figures are taken whatever the check finds, so an outline with faults still carries its
    // measurements.
    return {Measure(curve), CheckOutline(curve), curve.widthAt(curve.length() / 2)};
}

std::array<FigureText, FigureCount> FigureTexts(const Measurements& m, Units units)
{
    // The order is relied on: WaistFigure must stay the waist's index, as FigureLines picks it out
    // by that. A board 609 mm long gets an empty value at 12 in, while a missing waist reads
    // "none", which is not empty. The right end is the nose.
    return {{
        {QStringLiteral("length"), QStringLiteral("Length"), FormatLength(m.length, units),
         QStringLiteral("Overall length, end to end, taken from the curves themselves")},
        {QStringLiteral("width"), QStringLiteral("Width"), FormatWidth(m.width, units),
         QStringLiteral("Maximum width, taken from the curves themselves")},
        {QStringLiteral("width at 12 in"), QStringLiteral("Width at 12 in"),
         m.length >= ShortestWith12InWidthsMm ? bothEnds(m.noseWidth12In(), m.tailWidth12In(), units) : QString(),
         QStringLiteral("Width 12 inches (304.8 mm) in from the nose and from the tail")},
        {QStringLiteral("corner width"), QStringLiteral("Corner width"),
         bothEnds(m.rightCornerWidth, m.leftCornerWidth, units),
         QStringLiteral("Width between the corners where the sides meet the nose and the tail")},
        {QStringLiteral("waist"), QStringLiteral("Waist"),
         m.waist > 0 ? FormatWidth(m.waist, units) : QStringLiteral("none"),
         QStringLiteral("Narrowest width between the two widest places, where the sides bow in")},
    }};
}

Measurements LongestFigures()
{
    // 32' 9 15/16" is 9999.0 mm; -99 15/16" and -98 15/16" are -2538.4 and
    // -2513.0 mm. Digits are equally wide in the fonts a window uses.
    constexpr double length = (32 * 12 + 9 + 15.0 / 16) * MmPerInch;
    constexpr double wider = -(99 + 15.0 / 16) * MmPerInch, narrower = -(98 + 15.0 / 16) * MmPerInch;
    Measurements m;
    m.length = length;
    m.width = wider;
    m.leftWidth12In = m.leftCornerWidth = wider;
    // The ends must differ as text, or bothEnds would fold them into one short figure.
    m.rightWidth12In = m.rightCornerWidth = narrower;
    // Positive, since FigureTexts writes "none" for a waist not above zero.
    m.waist = -wider;
    return m;
}

QStringList FigureLines(const Measurements& measured, Units units)
{
    QStringList lines;
    const std::array<FigureText, FigureCount> figures = FigureTexts(measured, units);
    for (int i = 0; i < FigureCount; ++i) {
        // The empty test drops the widths at 12 in of a short board; the waist needs its own test
        // because its value is then "none".
        if (!figures[i].value.isEmpty() && (i != WaistFigure || measured.waist > 0))
            lines << figures[i].name + QStringLiteral(": ") + figures[i].value;
    }
    if (const QString widest = WidePointText(measured, units); !widest.isEmpty())
        lines << QStringLiteral("wide point: ") + widest;
    return lines;
}

QString WidePointText(const Measurements& m, Units units)
{
    // One pair that differs as shown, at 12 in or at the corners, is enough to have the wide point
    // told.
    const bool endsAlike = FormatWidth(m.leftWidth12In, units) == FormatWidth(m.rightWidth12In, units) &&
                           FormatWidth(m.leftCornerWidth, units) == FormatWidth(m.rightCornerWidth, units);
    if (endsAlike)
        return {};
    const double fromMiddle = m.widestFromMiddle();
    const QString distance = FormatWidth(std::abs(fromMiddle), units);
    // An offset that rounds to zero as shown counts as the middle, so no zero distance is given a
    // direction.
    if (distance == FormatWidth(0, units))
        return QStringLiteral("Widest at the middle");
    // The nose is the right end, towards larger x.
    return fromMiddle > 0 ? QStringLiteral("Widest %1 ahead of the middle, towards the nose").arg(distance)
                          : QStringLiteral("Widest %1 behind the middle, towards the tail").arg(distance);
}

QString FaultText(const OutlineCheck& check, Units units)
{
    // The opening words are put once before all the sentences, and only if there are some, so
    // callers can test for an empty text.
    const QStringList faults = DescribeFaults(check, units);
    if (faults.isEmpty())
        return {};
    return QStringLiteral("Not the shape of a board: ") + faults.join(' ');
}
