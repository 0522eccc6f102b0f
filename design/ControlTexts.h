// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <cstdint>

// What the sliders and readouts tell screen readers and show as tooltips:
// what each sets or measures, its unit and its current value in
// millimetres of the real board (one design unit is 2 mm).
namespace ControlTexts {

struct Text {
    QString name;        // the accessible name: what, value and unit
    QString description; // the accessible description and the tooltip
};

// What TrackBar<n> (1..7), or the tail's control n (8..11), sets, in a few
// words: "Length".
QString sliderWhat(int trackBar);

// TrackBar<n> at `position`.
Text slider(int trackBar, int32_t position);

// Edit<n> (1..3) of the main window showing `value` in millimetres; a value
// that is no number yet (before the first redraw) is left out. The readouts
// are measured on the drawing: `trueFigure`, where known, is the same figure
// taken from the curves, written beside it.
Text readout(int edit, const QString& value, const QString& trueFigure = {});

} // namespace ControlTexts
