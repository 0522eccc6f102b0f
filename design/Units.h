// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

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

// A length typed by the user, in millimetres. In millimetres, a number,
// "1880" or "1880.5", with or without " mm" after it. In inches, as shapers
// write them and as FormatLength and FormatWidth write them: whole feet and
// a "'" before the inches ("6'", "6'2\"", "6' 2 1/2\""), inches whole, as
// a decimal or with a fraction ("74", "74.5", "19 3/4", "1/2\""), the
// closing '"' optional. After the feet, the inches are below 12. A fraction
// is a proper one (1/2, not 3/2 nor 0/4). None for anything else: below
// zero, no number at all, a fraction over nothing, a figure too large to be
// a number.
std::optional<double> ParseLength(const QString& text, Units units);
// The same, which may have a minus or a plus sign before it: a distance
// either way from a place ("-40", "-1 1/2\"").
std::optional<double> ParseOffset(const QString& text, Units units);
