// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Printer;
class QString;

namespace CalibrationPage {

// "Calibrate Printer" on the printer chosen for it: one page with centre
// lines over the whole printable area, a mark where each meets the edge,
// the values of the calibration boxes as they stand (`widthText` and
// `heightText`) and the instructions.
void print(Printer& printer, const QString& widthText, const QString& heightText);

} // namespace CalibrationPage
