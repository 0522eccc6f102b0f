// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"
#include "design/Units.h"

#include <QString>

// "Compare with...": a second stored design drawn behind the one shown,
// and how the true measurements of the one shown differ from it.
struct Comparison {
    QString name;
    Sliders sliders;

    // The differences, the design shown less this one, each with a sign,
    // in millimetres to a tenth or in inches to a sixteenth as `units`
    // chooses: length, width, where the widest place lies from the middle,
    // and the widths 12 inches in from the nose and from the tail.
    QString differences(const Sliders& shown, Units units) const;
};
