// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Units.h"

// The units of every measurement the program adds to the specified ones
// ("Inches", Ctrl+I): kept in the user's settings from one run to the next,
// so that the window, the print's stations and the exports agree.
namespace UnitsChoice {

// Millimetres until the user chooses inches.
Units load();
void store(Units units);

} // namespace UnitsChoice
