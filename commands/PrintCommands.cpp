// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/PrintCommands.h"

#include "commands/CalibrationCheck.h"
#include "commands/DesignCatalogue.h"
#include "commands/DesignSession.h"
#include "commands/DesignView.h"
#include "platform/UserError.h"
#include "printing/CalibrationPage.h"
#include "printing/PrinterChoice.h"

#include <limits>

// Runs the print commands on the printer, dialogs and view handed in, and keeps no state of its
// own. Each job calls calibration() first, which throws UserError for boxes it cannot accept and
// so ends the command before the printer is set up. PrinterChoice then puts the printer in the
// view's orientation, by dialog for a print and by a plain reset for the preview. Once a strip is
// printed, tapeQuestion asks for its measured length and calibrateFromTape turns the answer into a
// new Width text.
PrintedBoard PrintCommands::boardShown(const DesignSession& session, const DesignView& view)
{
    // The user's print carries the stations and the assembly map; only the
    // construction lines and the empty sheets are theirs to leave out.
    PrintOptions options;
    options.constructionLines = session.PrintConstructionLines;
    options.skipEmptySheets = session.PrintSkipEmptySheets;
    options.stations = true;
    options.assemblyMap = true;
    options.units = session.ShownUnits;
    return {session.Drawing.OutlinePoints, view.sliderPositions(), session.CurrentBoard.Descriptions(),
            session.PrintHalfLength, options};
}

bool PrintCommands::printOutline(Printer& printer, Dialogs& dialogs, const DesignView& view, const PrintedBoard& board,
                                 Outline& printPoints)
{
    const Calibration calibrated = calibration(view);
    if (!PrinterChoice::choose(printer, dialogs, view.portraitChecked()))
        return false;
    return OutlinePrint::print(printer, dialogs, calibrated, board, printPoints);
}

QStringList PrintCommands::keptFiles(const DesignSession& session)
{
    return session.catalogueFiles();
}

bool PrintCommands::previewOutline(Printer& printer, Dialogs& dialogs, const DesignView& view,
                                   const PrintedBoard& board, Outline& printPoints)
{
    const Calibration calibrated = calibration(view);
    PrinterChoice::reset(printer, view.portraitChecked());
    return OutlinePrint::preview(printer, dialogs, calibrated, board, printPoints);
}

bool PrintCommands::printCalibrationPage(Printer& printer, Dialogs& dialogs, const DesignView& view)
{
    // The page shows the boxes as typed; they are checked all the same, so
    // that a mistyped box is seen before paper is spent on it.
    calibration(view);
    if (!PrinterChoice::choose(printer, dialogs, view.portraitChecked()))
        return false;
    CalibrationPage::print(printer, view.widthText(), view.heightText());
    return true;
}

std::optional<CalibrationStrip::Strip> PrintCommands::printCalibrationStrip(Printer& printer, Dialogs& dialogs,
                                                                            const DesignView& view)
{
    const Calibration calibrated = calibration(view);
    if (!PrinterChoice::choose(printer, dialogs, view.portraitChecked()))
        return std::nullopt;
    return CalibrationStrip::print(printer, calibrated);
}

QString PrintCommands::tapeQuestion(const CalibrationStrip::Strip& strip)
{
    // The first arg() fills only %1, the lowest marker left. The two texts then go in together, in
    // one pass, so neither is searched for markers.
    return QStringLiteral("Lay the %1 sheets of the calibration strip together by their crosses and measure its line "
                          "with a tape, from the middle of the first cross to the middle of the last.\n\n"
                          "Printed with Width %2 mm, it is %3 mm. What does the tape read, in mm?")
        .arg(strip.sheets)
        .arg(strip.width.text(), QString::number(strip.printedMm(), 'f', 1));
}

QString PrintCommands::calibrateFromTape(DesignView& view, const CalibrationStrip::Strip& strip, const QString& tape)
{
    const std::optional<BoxLength> read = ReadMillimetres(tape);
    const double printed = strip.printedMm();
    // A reading of zero is refused along with text that is no length, since the new width is a
    // multiple of it.
    if (!read || read->count <= 0)
        return QStringLiteral("\"%1\" is not a length in millimetres: type what the tape reads, such as %2.")
            .arg(tape, QString::number(printed, 'f', 1));
    // The test works both ways: for a line printed as 1000 mm, a tape reading of 1050 is at the
    // limit, while 1060 or 940 is 6 % off and is refused before the view is touched.
    if (qAbs(read->mm() / printed - 1) * 100 > TapeMostOffPercent)
        return QStringLiteral("%1 mm is not the strip's line: no printer is %2 % off its %3 mm. Measure from the "
                              "first cross to the last, with the sheets laid together by their crosses.")
            .arg(read->text())
            .arg(TapeMostOffPercent)
            .arg(QString::number(printed, 'f', 1));
    // Scales the width the strip was printed with, not the box's present text, which may have been
    // edited since. With a width of 200 mm and a 1000 mm line that the tape reads as 1004, the new
    // width is 200 * 1004 / 1000 = 200.8 mm, passed on as 2008 tenths.
    const double width = strip.width.mm() * read->mm() / printed;
    view.setCalibrationTexts(BoxLength::tenths(RoundHalfEven(width * 10)).text(), view.heightText());
    return {};
}

void PrintCommands::exchangeCalibration(DesignView& view)
{
    view.setCalibrationTexts(view.heightText(), view.widthText());
}

Calibration PrintCommands::calibration(const DesignView& view)
{
    const CalibrationCheck check = CheckCalibration(view.widthText(), view.heightText());
    if (!check.accepted())
        throw UserError(check.refusal);
    return {check.width, check.height};
}

QString PrintCommands::trim(const QString& text)
{
    // The two ends close in on each other and stop when they meet, so a text of nothing but blanks
    // comes out empty. For a space, "12" and a tab, first ends at 1 and last at 3, which leaves
    // the two digits.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= u' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

int32_t PrintCommands::strToInt(const QString& text)
{
    const auto invalid = [&text] { return UserError(QStringLiteral("'%1' is not a valid integer value").arg(text)); };
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        ++i;
    // Catches both the empty text and a sign with no digits after it.
    if (i == text.size())
        throw invalid();
    // Accumulate as a negative number so that the lowest value fits too.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            throw invalid();
        value = value * 10 - (c - u'0');
        // Checked after every digit, so the 64-bit value stays within ten times the 32-bit range
        // and cannot overflow, however long the text is.
        if (value < int64_t(std::numeric_limits<int32_t>::min()))
            throw invalid();
    }
    // The positive range is one shorter: "-2147483648" is accepted as accumulated, while
    // "2147483648" turns into a value one above the maximum and is refused here.
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<int32_t>::max())
            throw invalid();
    }
    return static_cast<int32_t>(value);
}
