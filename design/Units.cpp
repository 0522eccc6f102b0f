// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/Units.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

// Turns millimetres into text in millimetres or in inches, and typed text back into millimetres.
// Going out, a length in inches is first rounded to a whole count of sixteenths, and feet, inches
// and fraction are all split from that one integer, so a carry such as 15.99/16 reaches the next
// inch. Coming in, a pattern has to match the whole trimmed text before any figure in it is
// converted, and each failure ends in an empty optional. ParseOffset takes off a leading sign and
// leaves the rest to ParseLength.
constexpr int64_t Sixteenths = 16;
constexpr int64_t InchesPerFoot = 12;

// Works on the size alone, the sign being put back by sign(): 498.475 mm is 19.625 in, so 314
// sixteenths.
int64_t sixteenthsOf(double mm)
{
    return std::llround(std::abs(mm) / MmPerInch * Sixteenths);
}

// "5/8", or empty for none.
QString fraction(int64_t sixteenths)
{
    if (sixteenths == 0)
        return {};
    // 10 sixteenths share the divisor 2 with 16 and give "5/8". The callers pass a remainder below
    // 16, so the result is a proper fraction.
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

// No minus where the length rounds to nothing: -0.5 mm is 0 sixteenths and reads 0", not -0".
QString sign(double mm, int64_t sixteenths)
{
    return mm < 0 && sixteenths != 0 ? QStringLiteral("-") : QString();
}

} // namespace

QString FormatMillimetres(double mm)
{
    QString text = QString::number(mm, 'f', 1);
    // A small negative such as -0.04 keeps its minus when rounded to a tenth.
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
    // The rounded count decides, not `mm`: 304.7 mm is just under a foot but rounds to 192
    // sixteenths, and so reads 1' 0" instead of 12".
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

namespace {

// A number of digits, a decimal point taken; none where it runs past what
// a double holds.
std::optional<double> number(const QString& digits)
{
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseMillimetres(const QString& text)
{
    // The pattern has no place for a sign, so a negative length is refused here; a decimal point
    // needs digits on both sides.
    static const QRegularExpression form(QStringLiteral(R"(^(\d+(?:\.\d+)?)(?:\s*mm)?$)"));
    const QRegularExpressionMatch m = form.match(text);
    return m.hasMatch() ? number(m.captured(1)) : std::nullopt;
}

// "3/4": the numerator below the denominator and above 0.
std::optional<double> properFraction(const QString& numerator, const QString& denominator)
{
    const std::optional<double> n = number(numerator), d = number(denominator);
    // A denominator of 0 fails here too, as any numerator above 0 is at least that, so the
    // division below never meets it.
    if (!n || !d || *n <= 0 || *n >= *d)
        return std::nullopt;
    return *n / *d;
}

// Groups: 1 feet; 2 whole inches, with 3 and 4 their fraction; 5 decimal inches; 6 and 7 a
// fraction alone. 6' 2 1/2" gives 6 * 12 + 2.5 = 74.5 in, or 1892.3 mm.
std::optional<double> parseInches(const QString& text)
{
    // Feet; then inches: whole and a fraction, a decimal, or a fraction.
    static const QRegularExpression form(
        QStringLiteral(R"(^(?:(\d+)\s*'\s*)?(?:(?:(\d+)(?:\s+(\d+)/(\d+))?|(\d+\.\d+)|(\d+)/(\d+))\s*"?)?$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Feet and inches are both optional in the pattern, so an empty text matches as well and is
    // turned away by these flags, while 6' alone passes with 0 inches.
    const bool hasFeet = m.hasCaptured(1), hasInches = m.hasCaptured(2) || m.hasCaptured(5) || m.hasCaptured(6);
    // A lone '"' closes no inches.
    if (!hasInches && (!hasFeet || text.endsWith('"')))
        return std::nullopt;
    std::optional<double> inches = 0.0;
    if (m.hasCaptured(2)) {
        inches = number(m.captured(2));
        if (inches && m.hasCaptured(3)) {
            const std::optional<double> part = properFraction(m.captured(3), m.captured(4));
            inches = part ? std::optional(*inches + *part) : std::nullopt;
        }
    } else if (m.hasCaptured(5)) {
        inches = number(m.captured(5));
    } else if (m.hasCaptured(6)) {
        inches = properFraction(m.captured(6), m.captured(7));
    }
    const std::optional<double> feet = hasFeet ? number(m.captured(1)) : 0.0;
    // The limit of 12 holds only after feet: 74 alone is accepted, 6' 12 is not.
    if (!inches || !feet || (hasFeet && *inches >= InchesPerFoot))
        return std::nullopt;
    const double mm = (*feet * InchesPerFoot + *inches) * MmPerInch;
    // Feet that fit a double can still overflow once multiplied.
    return std::isfinite(mm) ? std::optional(mm) : std::nullopt;
}

} // namespace

std::optional<double> ParseLength(const QString& text, Units units)
{
    const QString typed = text.trimmed();
    return units == Units::Inches ? parseInches(typed) : parseMillimetres(typed);
}

std::optional<double> ParseOffset(const QString& text, Units units)
{
    const QString typed = text.trimmed();
    const bool negative = typed.startsWith('-');
    if (!negative && !typed.startsWith('+'))
        return ParseLength(typed, units);
    // ParseLength trims its text, so a space after the sign would go unnoticed there and is looked
    // for below. A second sign fails in the patterns.
    const std::optional<double> distance = ParseLength(typed.mid(1), units);
    // "- 5" is no number; "-0" is 0.
    if (!distance || typed.mid(1).startsWith(' '))
        return std::nullopt;
    return negative ? -*distance : *distance;
}
