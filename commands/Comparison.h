// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"

#include <QString>

// "Compare with...": a second stored design drawn behind the one shown,
// and how the true measurements of the one shown differ from it.
struct Comparison {
    QString name;
    Sliders sliders;

    // The differences, the design shown less this one, in millimetres with
    // one decimal and a sign: length, width, where the widest place lies
    // from the middle, and the widths 12 inches in from each end.
    QString differences(const Sliders& shown) const;
};
