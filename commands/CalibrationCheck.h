// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "printing/OutlinePrint.h"

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

// The calibration boxes read as a real printer's printable area, before any
// print dialog opens: millimetres from LeastMm to MostMm in each box, whole
// or to a tenth ("202.8", with a point or the locale's decimal sign),
// blanks around it allowed. Anything else is refused with a message that
// quotes what was typed, rather than printed at a size nobody asked for.
struct CalibrationCheck {
    static constexpr int32_t LeastMm = 50;
    static constexpr int32_t MostMm = 2000;

    BoxLength width; // as read, when accepted; 0 otherwise
    BoxLength height;
    // Empty when accepted; otherwise a line for each refused box, width
    // first, and what to do.
    QString refusal;

    bool accepted() const { return refusal.isEmpty(); }
};

// Millimetres as a box takes them, blanks around allowed: whole, or with
// one digit after the point or `decimalSign`. Nothing for anything else.
std::optional<BoxLength> ReadMillimetres(const QString& text, const QString& decimalSign = QLocale().decimalPoint());

// `decimalSign` is the locale's, besides the point that is always taken.
CalibrationCheck CheckCalibration(const QString& widthText, const QString& heightText,
                                  const QString& decimalSign = QLocale().decimalPoint());
