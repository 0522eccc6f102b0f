// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The units a measurement is shown in.
enum class Units { Millimetres, Inches };

inline constexpr double MmPerInch = 25.4;

// Millimetres to a tenth: "1881.0 mm".
QString FormatMillimetres(double mm);

// Inches to the nearest 1/16", halves away from zero, the fraction reduced:
// "19 5/8\"", "19\"", "1/2\"", "0\"". Below zero a minus sign leads.
QString FormatInches(double mm);

// A length in feet and inches, rounded as FormatInches: "6' 2 1/16\"". The
// inches are always written after the feet, even when none: "6' 0\"",
// "6' 0 1/2\"". Under a foot, after rounding, inches alone: "11 15/16\"".
QString FormatFeetAndInches(double mm);

// A length along the board (feet and inches) or a width across it (inches).
QString FormatLength(double mm, Units units);
QString FormatWidth(double mm, Units units);
