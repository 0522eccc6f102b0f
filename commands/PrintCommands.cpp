#include "commands/PrintCommands.h"

#include "commands/DesignSession.h"
#include "commands/DesignView.h"
#include "platform/UserError.h"
#include "printing/CalibrationPage.h"
#include "printing/PrinterChoice.h"

#include <limits>

namespace {

int32_t calibratedMm(const QString& box, int32_t fallback)
{
    const int32_t mm = PrintCommands::strToInt(QStringLiteral("0") + PrintCommands::trim(box));
    return mm <= 0 ? fallback : mm;
}

} // namespace

PrintedBoard PrintCommands::boardShown(const DesignSession& session, const DesignView& view)
{
    return {session.Drawing.OutlinePoints, view.SliderPositions(), session.CurrentBoard.Descriptions(),
            session.PrintHalfLength};
}

void PrintCommands::printOutline(Printer& printer, Dialogs& dialogs, const DesignView& view, const PrintedBoard& board,
                                 Outline& printPoints)
{
    if (!PrinterChoice::choose(printer, dialogs, view.PortraitChecked()))
        return;
    OutlinePrint::print(printer, dialogs, calibration(view), board, printPoints);
}

void PrintCommands::previewOutline(Printer& printer, Dialogs& dialogs, const DesignView& view,
                                   const PrintedBoard& board, Outline& printPoints)
{
    PrinterChoice::reset(printer, view.PortraitChecked());
    OutlinePrint::preview(printer, dialogs, calibration(view), board, printPoints);
}

void PrintCommands::printCalibrationPage(Printer& printer, Dialogs& dialogs, const DesignView& view)
{
    if (!PrinterChoice::choose(printer, dialogs, view.PortraitChecked()))
        return;
    CalibrationPage::print(printer, view.WidthText(), view.HeightText());
}

void PrintCommands::exchangeCalibration(DesignView& view)
{
    view.SetCalibrationTexts(view.HeightText(), view.WidthText());
}

Calibration PrintCommands::calibration(const DesignView& view)
{
    const int32_t width = calibratedMm(view.WidthText(), Calibration{}.widthMm);
    const int32_t height = calibratedMm(view.HeightText(), Calibration{}.heightMm);
    return {width, height};
}

QString PrintCommands::trim(const QString& text)
{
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
    if (i == text.size())
        throw invalid();
    // Accumulate as a negative number so that the lowest value fits too.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            throw invalid();
        value = value * 10 - (c - u'0');
        if (value < int64_t(std::numeric_limits<int32_t>::min()))
            throw invalid();
    }
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<int32_t>::max())
            throw invalid();
    }
    return static_cast<int32_t>(value);
}
