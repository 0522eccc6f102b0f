// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/ControlTexts.h"

namespace {

// Builds the names and descriptions of sliders and readouts from two tables of fixed words,
// indexed by the control's number less one. A slider's position is turned into units and then
// millimetres here, while a readout's value arrives as text. Both go through describe, which joins
// the words, the number and the explanation.
constexpr int32_t MmPerUnit = 2;

struct SliderMeaning {
    const char* what;
    const char* tells;   // after the value: what the value is
    int32_t offsetUnits; // value in units = offsetUnits + factor * position
    int32_t factor;
};

// TrackBar1 to TrackBar7, then the tail's controls.
constexpr SliderMeaning SliderMeanings[] = {
    {"Side Bezier points", "the long sides' control points moved out towards the ends", 0, 1},
    {"Side radius", "the long sides' control points out from the straight side (negative: in)", 0, 1},
    {"Length", "corner to corner", 500, 1},
    {"Zoom pan", "pans the zoom window along the board: its left edge shows the board this far from the left end", 0,
     1},
    {"End Bezier points", "each end's control points moved apart towards its corners", 0, 1},
    {"End radius", "the ends' control points out along the length (negative: in)", 0, 1},
    {"Width", "corner to corner", 140, 2},
    // The tail's controls, numbered on from the track bars.
    {"Tail width", "the tail's corners, corner to corner", 140, 2},
    {"Tail radius", "the tail's control points out along the length (negative: in)", 0, 1},
    {"Tail Bezier points", "the tail's control points moved apart towards its corners", 0, 1},
    {"Wide point", "the sides' control points moved towards the nose (negative: towards the tail)", 0, 1},
};

struct ReadoutMeaning {
    const char* what;
    const char* tells;
};

// Edit1 to Edit3.
constexpr ReadoutMeaning ReadoutMeanings[] = {
    {"Length", "overall, as measured on the drawing"},
    {"Width", "across the middle, as measured on the drawing"},
    {"Corner width", "between the corners, as measured on the drawing"},
};

ControlTexts::Text describe(const QString& what, const QString& value, const QString& tells)
{
    // With no value the unit still shows, as in "Length in mm".
    if (value.isEmpty())
        return {what + QStringLiteral(" in mm"), what + QStringLiteral(" in mm, ") + tells};
    const QString named = QStringLiteral("%1 %2 mm").arg(what, value);
    return {named, named + QStringLiteral(", ") + tells};
}

} // namespace

namespace ControlTexts {

QString sliderWhat(int trackBar)
{
    // Rows count from 0 and controls from 1, so trackBar must lie in 1 to 11.
    return QString::fromLatin1(SliderMeanings[trackBar - 1].what);
}

Text slider(int trackBar, int32_t position)
{
    const SliderMeaning& m = SliderMeanings[trackBar - 1];
    // Length at position 100 gives (500 + 100) * 2 = 1200 mm; Width at 10 gives (140 + 2 * 10) * 2
    // = 320 mm.
    const int32_t mm = (m.offsetUnits + m.factor * position) * MmPerUnit;
    return describe(sliderWhat(trackBar), QString::number(mm), QString::fromLatin1(m.tells));
}

Text readout(int edit, const QString& value, const QString& trueFigure)
{
    const ReadoutMeaning& m = ReadoutMeanings[edit - 1];
    bool isNumber = false;
    // Only the success flag is used: text that is no whole number, such as "12.5", is left out,
    // and a number is shown just as passed.
    value.toInt(&isNumber);
    Text text = describe(QString::fromLatin1(m.what), isNumber ? value : QString(), QString::fromLatin1(m.tells));
    // Added to the description alone, even when the value was left out, so the name stays short.
    if (!trueFigure.isEmpty())
        text.description += QStringLiteral("; true figure ") + trueFigure;
    return text;
}

} // namespace ControlTexts
