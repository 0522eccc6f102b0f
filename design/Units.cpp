// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/Units.h"

#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

constexpr int64_t Sixteenths = 16;
constexpr int64_t InchesPerFoot = 12;

int64_t sixteenthsOf(double mm)
{
    return std::llround(std::abs(mm) / MmPerInch * Sixteenths);
}

// "5/8", or empty for none.
QString fraction(int64_t sixteenths)
{
    if (sixteenths == 0)
        return {};
    const int64_t common = std::gcd(sixteenths, Sixteenths);
    return QStringLiteral("%1/%2").arg(sixteenths / common).arg(Sixteenths / common);
}

// Whole inches and the fraction, the whole inches left out when there are
// none but a fraction, unless `keepZero`.
QString inches(int64_t sixteenths, bool keepZero)
{
    const int64_t whole = sixteenths / Sixteenths;
    const QString part = fraction(sixteenths % Sixteenths);
    if (part.isEmpty())
        return QStringLiteral("%1\"").arg(whole);
    if (whole == 0 && !keepZero)
        return part + '"';
    return QStringLiteral("%1 %2\"").arg(whole).arg(part);
}

QString sign(double mm, int64_t sixteenths)
{
    return mm < 0 && sixteenths != 0 ? QStringLiteral("-") : QString();
}

} // namespace

QString FormatMillimetres(double mm)
{
    QString text = QString::number(mm, 'f', 1);
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text + QStringLiteral(" mm");
}

QString FormatInches(double mm)
{
    const int64_t n = sixteenthsOf(mm);
    return sign(mm, n) + inches(n, false);
}

QString FormatFeetAndInches(double mm)
{
    const int64_t n = sixteenthsOf(mm);
    const int64_t perFoot = InchesPerFoot * Sixteenths;
    if (n < perFoot)
        return FormatInches(mm);
    return sign(mm, n) + QStringLiteral("%1' ").arg(n / perFoot) + inches(n % perFoot, true);
}

QString FormatLength(double mm, Units units)
{
    return units == Units::Inches ? FormatFeetAndInches(mm) : FormatMillimetres(mm);
}

QString FormatWidth(double mm, Units units)
{
    return units == Units::Inches ? FormatInches(mm) : FormatMillimetres(mm);
}
