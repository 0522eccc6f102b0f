// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Units.h"

class QSettings;

// The units of every measurement the program adds to the original readouts
// ("Inches", Ctrl+I): kept in the user's settings from one run to the next,
// so that the window, the print's stations and the exports agree.
namespace UnitsChoice {

// Millimetres until the user chooses inches; kept in the program's
// `settings`, beside the calibration.
Units load(const QSettings& settings);
void store(QSettings& settings, Units units);

} // namespace UnitsChoice
