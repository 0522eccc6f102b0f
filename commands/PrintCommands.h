#pragma once
#include "printing/OutlinePrint.h"

#include <QString>
#include <cstdint>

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
// latest redraw, the sliders it came from, the design's description, and
// whether only the half-length template.
PrintedBoard boardShown(const DesignSession& session, const DesignView& view);

// "Print outline" (`Button2Click`): the set-up dialog, then `board` at full
// size as OutlinePrint::print gives it. Nothing is printed, and no box is
// read, when the user cancels the dialog; a box that holds no whole number
// raises UserError before any job.
void printOutline(Printer& printer, Dialogs& dialogs, const DesignView& view, const PrintedBoard& board,
                  Outline& printPoints);

// The print preview of the same sheets; the calibration is read before it
// opens.
void previewOutline(Printer& printer, Dialogs& dialogs, const DesignView& view, const PrintedBoard& board,
                    Outline& printPoints);

// "Calibrate Printer" (`Button6Click`): the set-up dialog, then the
// calibration page with the boxes' texts as they stand. Nothing is printed
// when the user cancels.
void printCalibrationPage(Printer& printer, Dialogs& dialogs, const DesignView& view);

// `porClick`: the other orientation turns the printable area, so the width
// and height boxes exchange their texts, whatever they hold.
void exchangeCalibration(DesignView& view);

// The calibration boxes in whole millimetres, 203 and 282 where a box reads
// 0. A "0" goes in front of the trimmed text, so that an empty box reads as
// 0 and any sign is an error; a text that is then no whole number raises
// UserError "'%s' is not a valid integer value" with that text, the width's
// first.
Calibration calibration(const DesignView& view);

// The class library's text conversions, as the boxes are read: trim()
// removes leading and trailing blanks and control characters (every
// character up to and including the space); strToInt() takes a signed
// 32-bit decimal integer, an optional sign and digits and nothing else, and
// raises UserError "'%s' is not a valid integer value" for anything other.
QString trim(const QString& text);
int32_t strToInt(const QString& text);

} // namespace PrintCommands
