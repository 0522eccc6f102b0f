// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/CalibrationCheck.h"

#include "commands/PrintCommands.h"

#include <QStringList>
#include <limits>
#include <optional>

namespace {

// A whole number, an optional sign and decimal digits, held to a range
// wider than any calibration so that no digits overflow.
std::optional<int64_t> wholeNumber(const QString& text)
{
    qsizetype i = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    // Empty text, or a sign with no digits after it, ends here; the loop below would otherwise
    // yield 0 for it.
    if (i == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Capping at 2^40 after each digit keeps the next value * 10 + 9, and the times ten in
        // typedLength(), within int64_t. A capped number still lies beyond int32_t, so the range
        // checks further down turn it away.
        value = std::min<int64_t>(value * 10 + (c - u'0'), int64_t(1) << 40);
    }
    return text.startsWith(u'-') ? -value : value;
}

// Millimetres as typed: a whole number, or one with a single digit after
// the point or `decimalSign`, then in tenths (`perMm` 10).
std::optional<int64_t> typedLength(const QString& text, const QString& decimalSign, int32_t& perMm)
{
    perMm = 1;
    for (const QString& sign : {QStringLiteral("."), decimalSign}) {
        // Where the sign must stand if exactly one character follows it. "202.8" gives 5 - 1 - 1 =
        // 3, the place of the point. "202.85" gives 4, finds an 8 there and falls through to
        // wholeNumber(), which refuses the point; ".5" has no whole part and ends the same way.
        const qsizetype wholeSize = text.size() - 1 - sign.size();
        if (sign.isEmpty() || wholeSize <= 0 || text.mid(wholeSize, sign.size()) != sign)
            continue;
        const std::optional<int64_t> whole = wholeNumber(text.left(wholeSize));
        const char16_t tenth = text.back().unicode();
        if (!whole || tenth < u'0' || tenth > u'9')
            return std::nullopt;
        perMm = 10;
        // The sign comes from the text because a whole part of "-0" has lost it: "-0.5" becomes 0
        // * 10 - 5 = -5 tenths.
        return *whole * 10 + (text.startsWith(u'-') ? -1 : 1) * (tenth - u'0');
    }
    return wholeNumber(text);
}

// Why the text of box `name` cannot be a printer's, or empty when it can;
// `length` takes its value.
QString refusal(const QString& name, const QString& typed, const QString& decimalSign, BoxLength& length)
{
    const QString text = PrintCommands::trim(typed);
    if (text.isEmpty())
        return QStringLiteral("The %1 box is empty.").arg(name);
    const QString quoted = QStringLiteral("%1 \"%2\"").arg(name, typed);
    int32_t perMm = 1;
    const std::optional<int64_t> value = typedLength(text, decimalSign, perMm);
    if (!value)
        return QStringLiteral("%1 is not a whole number of millimetres.").arg(quoted);
    if (*value <= 0)
        return QStringLiteral("%1 is not a size: a printable area measures more than 0 mm.").arg(quoted);
    // The limits are scaled to the value's unit: in tenths the least is 50 * 10 = 500, so "49.9",
    // read as 499, is refused.
    if (*value < CalibrationCheck::LeastMm * perMm)
        return QStringLiteral("%1 mm is less than any printer's printable area.").arg(quoted);
    if (*value > CalibrationCheck::MostMm * perMm)
        return QStringLiteral("%1 mm is more than any printer's printable area.").arg(quoted);
    // The limits checked above ensure that the value fits int32_t.
    length = perMm == 1 ? BoxLength(int32_t(*value)) : BoxLength::tenths(int32_t(*value));
    return {};
}

} // namespace

// Checks the form of the text and the int32_t range only: zero, negative lengths and those outside
// LeastMm to MostMm come back as read, unlike in CheckCalibration().
std::optional<BoxLength> ReadMillimetres(const QString& text, const QString& decimalSign)
{
    int32_t perMm = 1;
    const std::optional<int64_t> value = typedLength(PrintCommands::trim(text), decimalSign, perMm);
    if (!value || *value > std::numeric_limits<int32_t>::max() || *value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return perMm == 1 ? BoxLength(int32_t(*value)) : BoxLength::tenths(int32_t(*value));
}

CalibrationCheck CheckCalibration(const QString& widthText, const QString& heightText, const QString& decimalSign)
{
    CalibrationCheck check;
    QStringList refused;
    // Both boxes are read before anything is decided, so one message can cover both; a braced list
    // is evaluated in order, which puts width first.
    for (const QString& line : {refusal(QStringLiteral("Width"), widthText, decimalSign, check.width),
                                refusal(QStringLiteral("Height"), heightText, decimalSign, check.height)})
        if (!line.isEmpty())
            refused << line;
    if (refused.isEmpty())
        return check;
    // One of the boxes may have been accepted and filled in already, so a refusal clears both.
    check.width = check.height = 0;
    // The empty string becomes a blank line between the refusals and the advice once the list is
    // joined.
    refused << QString()
            << QStringLiteral("Print the calibration page, measure its centre lines and type their lengths in "
                              "millimetres, whole or to a tenth (202.8), from %1 to %2.")
                   .arg(CalibrationCheck::LeastMm)
                   .arg(CalibrationCheck::MostMm);
    check.refusal = refused.join(u'\n');
    return check;
}
