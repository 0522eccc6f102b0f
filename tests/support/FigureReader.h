// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

// The figures the program writes, read back to millimetres, so that a test
// can hold them against an independent measure.

// A millimetre figure as the window and --measure write it: "1881.0 mm".
// Where the ends differ, "nose a / tail b mm": the one of `end` (0 the
// tail, the left end as drawn; 1 the nose).
inline double Millimetres(const QString& value, int end = 0)
{
    static const QRegularExpression bothEnds(R"(^nose (-?\d+\.\d) / tail (-?\d+\.\d) mm$)");
    if (const QRegularExpressionMatch ends = bothEnds.match(value); ends.hasMatch())
        return ends.captured(end == 0 ? 2 : 1).toDouble();
    const QRegularExpressionMatch m = QRegularExpression(R"(^(-?\d+\.\d) mm$)").match(value);
    return m.hasMatch() ? m.captured(1).toDouble() : NAN;
}

// An inch figure as the window and --measure --units in write it: 6' 2 1/16", 19 5/8",
// 1/2", in millimetres; NaN where it is written otherwise.
inline double InchesText(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^(-?)(?:(\\d+)' )?(?:(\\d+)(?: (\\d+)/(\\d+))?|(\\d+)/(\\d+))\"$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return NAN;
    double inches = m.captured(2).toDouble() * 12 + m.captured(3).toDouble();
    if (!m.captured(4).isEmpty())
        inches += m.captured(4).toDouble() / m.captured(5).toDouble();
    if (!m.captured(6).isEmpty())
        inches += m.captured(6).toDouble() / m.captured(7).toDouble();
    return (m.captured(1).isEmpty() ? 1 : -1) * inches * 25.4;
}
