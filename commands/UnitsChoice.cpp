// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/UnitsChoice.h"

#include <QSettings>

namespace {

const char* const UnitsKey = "measurements/units";
const char* const InchesValue = "in";
const char* const MillimetresValue = "mm";

QSettings settings()
{
    return QSettings(QStringLiteral("board"), QStringLiteral("board"));
}

} // namespace

Units UnitsChoice::load()
{
    return settings().value(UnitsKey).toString() == QLatin1String(InchesValue) ? Units::Inches : Units::Millimetres;
}

void UnitsChoice::store(Units units)
{
    QSettings kept = settings();
    kept.setValue(UnitsKey, QLatin1String(units == Units::Inches ? InchesValue : MillimetresValue));
    kept.sync();
}
