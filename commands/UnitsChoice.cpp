// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/UnitsChoice.h"

#include <QSettings>

namespace {

// Keeps the units in the settings as "in" or "mm"; anything other than "in", a missing entry
// included, loads as millimetres.
const char* const UnitsKey = "measurements/units";
const char* const InchesValue = "in";
const char* const MillimetresValue = "mm";

} // namespace

Units UnitsChoice::load(const QSettings& settings)
{
    return settings.value(UnitsKey).toString() == QLatin1String(InchesValue) ? Units::Inches : Units::Millimetres;
}

void UnitsChoice::store(QSettings& settings, Units units)
{
    settings.setValue(UnitsKey, QLatin1String(units == Units::Inches ? InchesValue : MillimetresValue));
    // Writes the change to storage now, without waiting for QSettings to do so.
    settings.sync();
}
