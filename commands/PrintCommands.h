// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "printing/CalibrationStrip.h"
#include "printing/OutlinePrint.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class DesignSession;
class DesignView;
class Dialogs;
class Printer;

// The main window's print commands: "Print outline" with its preview,
// "Calibrate Printer" and the orientation box `por`. Each starts from the
// system's default printer in the orientation of `por` and reads the
// calibration boxes only once the printer is chosen.
namespace PrintCommands {

// What "Print outline" and its preview print now: the outline of the
// latest redraw, the sliders it came from, the design's description,
// whether only the half-length template, and with the stations (in the
// session's units), the assembly map and, unless the user left them out,
// the construction lines.
PrintedBoard boardShown(const DesignSession& session, const DesignView& view);

// "Print outline" (`Button2Click`): the boxes checked, then the set-up
// dialog, then `board` at full size as OutlinePrint::print gives it. Boxes
// that cannot be a printer's calibration raise UserError with the reason
// before the dialog opens; nothing is printed when the user cancels the
// dialog or declines a large job. True when a job was printed.
bool printOutline(Printer& printer, Dialogs& dialogs, const DesignView& view, const PrintedBoard& board,
                  Outline& printPoints);

// The files a print to a PDF file must never be written over: the
// session's catalogue and its journal.
QStringList keptFiles(const DesignSession& session);

// The print preview of the same sheets; the boxes are checked before it
// opens. True when the user printed from it.
bool previewOutline(Printer& printer, Dialogs& dialogs, const DesignView& view, const PrintedBoard& board,
                    Outline& printPoints);

// "Calibrate Printer" (`Button6Click`): the boxes checked as for the print,
// then the set-up dialog, then the calibration page with the boxes' texts
// as they stand. True when the page was printed.
bool printCalibrationPage(Printer& printer, Dialogs& dialogs, const DesignView& view);

// "Calibration strip...": the boxes checked as for the print, then the
// set-up dialog, then the strip at the calibration the boxes hold. Nothing
// when the user cancels.
std::optional<CalibrationStrip::Strip> printCalibrationStrip(Printer& printer, Dialogs& dialogs,
                                                             const DesignView& view);

// What the user is asked once the strip is printed.
QString tapeQuestion(const CalibrationStrip::Strip& strip);

// A tape that reads the strip's line as more than this far from its
// printed length measured something else.
constexpr double TapeMostOffPercent = 5;

// The tape's length over `strip`, as typed: the Width box becomes the
// value the strip was printed with times the tape's length over the
// printed one, to a tenth of a millimetre. Returns why the tape's text is
// refused (not millimetres, or more than TapeMostOffPercent from the
// printed length), the box left as it is; empty once the box is set.
QString calibrateFromTape(DesignView& view, const CalibrationStrip::Strip& strip, const QString& tape);

// `porClick`: the other orientation turns the printable area, so the width
// and height boxes exchange their texts, whatever they hold.
void exchangeCalibration(DesignView& view);

// The calibration boxes in millimetres, whole or to a tenth, as
// CheckCalibration reads them; boxes it refuses raise UserError with its
// message, which quotes what was typed.
Calibration calibration(const DesignView& view);

// The class library's text conversions, as the boxes are read: trim()
// removes leading and trailing blanks and control characters (every
// character up to and including the space); strToInt() takes a signed
// 32-bit decimal integer, an optional sign and digits and nothing else, and
// raises UserError "'%s' is not a valid integer value" for anything other.
QString trim(const QString& text);
int32_t strToInt(const QString& text);

} // namespace PrintCommands
