// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/CalibrationMemory.h"

#include <QSettings>
#include <QUrl>

namespace {

const QString WidthKey = QStringLiteral("width");
const QString HeightKey = QStringLiteral("height");

} // namespace

CalibrationMemory::CalibrationMemory(QSettings& settings) : settings_(settings) {}

// A printer's name may hold the "/" and "\" that QSettings reads as groups:
// it is kept percent-encoded after "printer-", apart from the PDF output's.
QString CalibrationMemory::group(const QString& printer)
{
    if (printer.isEmpty())
        return QStringLiteral("Calibration/PDF output");
    return QStringLiteral("Calibration/printer-") + QString::fromLatin1(QUrl::toPercentEncoding(printer));
}

void CalibrationMemory::remember(const QString& printer, const Texts& boxes, bool portrait)
{
    settings_.beginGroup(group(printer));
    settings_.setValue(WidthKey, portrait ? boxes.width : boxes.height);
    settings_.setValue(HeightKey, portrait ? boxes.height : boxes.width);
    settings_.endGroup();
    settings_.sync();
}

std::optional<CalibrationMemory::Texts> CalibrationMemory::recall(const QString& printer) const
{
    settings_.beginGroup(group(printer));
    std::optional<Texts> kept;
    if (settings_.contains(WidthKey) && settings_.contains(HeightKey))
        kept = Texts{settings_.value(WidthKey).toString(), settings_.value(HeightKey).toString()};
    settings_.endGroup();
    return kept;
}
