// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <cstdint>

// The calibration boxes read as a real printer's printable area, before any
// print dialog opens: a whole number of millimetres from LeastMm to MostMm in
// each box, blanks around it allowed. Anything else is refused with a
// message that quotes what was typed, rather than printed at a size nobody
// asked for.
struct CalibrationCheck {
    static constexpr int32_t LeastMm = 50;
    static constexpr int32_t MostMm = 2000;

    int32_t widthMm = 0; // as read, when accepted
    int32_t heightMm = 0;
    // Empty when accepted; otherwise a line for each refused box, width
    // first, and what to do.
    QString refusal;

    bool accepted() const { return refusal.isEmpty(); }
};

CalibrationCheck CheckCalibration(const QString& widthText, const QString& heightText);
