// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/CalibrationCheck.h"

#include "commands/PrintCommands.h"

#include <QStringList>
#include <optional>

namespace {

// A whole number, an optional sign and decimal digits, held to a range
// wider than any calibration so that no digits overflow.
std::optional<int64_t> wholeNumber(const QString& text)
{
    qsizetype i = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = std::min<int64_t>(value * 10 + (c - u'0'), int64_t(1) << 40);
    }
    return text.startsWith(u'-') ? -value : value;
}

// Why the text of box `name` cannot be a printer's, or empty when it can;
// `mm` takes its value.
QString refusal(const QString& name, const QString& typed, int32_t& mm)
{
    const QString text = PrintCommands::trim(typed);
    if (text.isEmpty())
        return QStringLiteral("The %1 box is empty.").arg(name);
    const QString quoted = QStringLiteral("%1 \"%2\"").arg(name, typed);
    const std::optional<int64_t> value = wholeNumber(text);
    if (!value)
        return QStringLiteral("%1 is not a whole number of millimetres.").arg(quoted);
    if (*value <= 0)
        return QStringLiteral("%1 is not a size: a printable area measures more than 0 mm.").arg(quoted);
    if (*value < CalibrationCheck::LeastMm)
        return QStringLiteral("%1 mm is less than any printer's printable area.").arg(quoted);
    if (*value > CalibrationCheck::MostMm)
        return QStringLiteral("%1 mm is more than any printer's printable area.").arg(quoted);
    mm = int32_t(*value);
    return {};
}

} // namespace

CalibrationCheck CheckCalibration(const QString& widthText, const QString& heightText)
{
    CalibrationCheck check;
    QStringList refused;
    for (const QString& line : {refusal(QStringLiteral("Width"), widthText, check.widthMm),
                                refusal(QStringLiteral("Height"), heightText, check.heightMm)})
        if (!line.isEmpty())
            refused << line;
    if (refused.isEmpty())
        return check;
    check.widthMm = check.heightMm = 0;
    refused << QString()
            << QStringLiteral("Print the calibration page, measure its centre lines and type their lengths in whole "
                              "millimetres, from %1 to %2.")
                   .arg(CalibrationCheck::LeastMm)
                   .arg(CalibrationCheck::MostMm);
    check.refusal = refused.join(u'\n');
    return check;
}
