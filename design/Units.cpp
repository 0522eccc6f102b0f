// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/Units.h"

#include <QRegularExpression>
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

// The spaces a user puts around marks and fractions carry no meaning; the
// one left between whole inches and their fraction does.
QString normalised(const QString& text)
{
    QString s = text.trimmed().toLower().simplified();
    s.replace(QChar(0x2032), '\'').replace(QChar(0x2019), '\'').replace(QChar(0x2033), '"').replace(QChar(0x201d), '"');
    s.replace(QStringLiteral("''"), QStringLiteral("\""));
    static const QRegularExpression aroundMarks(QStringLiteral(" ?([/'\"]) ?"));
    s.replace(aroundMarks, QStringLiteral("\\1"));
    static const QRegularExpression beforeWords(QStringLiteral(" (?=[a-z])"));
    s.replace(beforeWords, QString());
    static const QRegularExpression afterFeet(QStringLiteral("(ft|feet|foot) "));
    s.replace(afterFeet, QStringLiteral("\\1"));
    static const QRegularExpression afterSign(QStringLiteral("^([+-]) "));
    s.replace(afterSign, QStringLiteral("\\1"));
    return s;
}

} // namespace

std::optional<double> ParseLength(const QString& text, Units units)
{
    const QString s = normalised(text);
    const QString number = QStringLiteral("(\\d+(?:\\.\\d*)?|\\.\\d+)");
    static const QRegularExpression metric(QStringLiteral("^([+-]?)%1(mm|cm|m)?$").arg(number));
    static const QRegularExpression imperial(
        QStringLiteral(
            "^([+-]?)(?:%1(?:'|ft|feet|foot))?(?:%1?(?:(?:(?<=\\d)[ -])?(\\d+)/(\\d+))?(\"|in|inch|inches)?)?$")
            .arg(number));
    if (const QRegularExpressionMatch m = metric.match(s); m.hasMatch()) {
        const double value = m.captured(2).toDouble();
        const QString unit = m.captured(3);
        const double scale = unit == QLatin1String("m")                 ? 1000
                             : unit == QLatin1String("cm")              ? 10
                             : unit.isEmpty() && units == Units::Inches ? MmPerInch
                                                                        : 1;
        return (m.captured(1) == QLatin1String("-") ? -1 : 1) * value * scale;
    }
    const QRegularExpressionMatch m = imperial.match(s);
    // Something must be there besides a sign: "-" and "'" alone are no length.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty() && m.captured(4).isEmpty()))
        return std::nullopt;
    double inches = m.captured(2).toDouble() * InchesPerFoot + m.captured(3).toDouble();
    if (!m.captured(4).isEmpty()) {
        const double denominator = m.captured(5).toDouble();
        if (denominator == 0)
            return std::nullopt;
        inches += m.captured(4).toDouble() / denominator;
    }
    return (m.captured(1) == QLatin1String("-") ? -1 : 1) * inches * MmPerInch;
}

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
