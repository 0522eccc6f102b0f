// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/Stations.h"

#include "design/CurveChain.h"
#include "platform/Canvas.h"
#include "printing/OutlinePage.h"
#include "printing/Sheet.h"

#include <QLocale>

namespace {

// A blue that prints as neither the black cut line nor the red centre line.
constexpr TColor StationColour = 0x2070D0;
constexpr double TickArmMm = 4; // on each side of the centre line
// The caption lies this far right of the tick and below the centre line's ink.
constexpr double CaptionGapMm = 1;

} // namespace

double Stations::stepMm(Units units)
{
    return units == Units::Inches ? 3 * MmPerInch : 100;
}

std::vector<Station> Stations::along(const CurveChain& curve, Units units)
{
    std::vector<Station> stations;
    const double step = stepMm(units);
    for (int k = 1; k * step < curve.length(); ++k)
        stations.push_back({k * step, curve.halfWidthAt(k * step)});
    return stations;
}

std::pair<QString, QString> Stations::caption(const Station& station, Units units)
{
    return {FormatLength(station.at, units), QStringLiteral("half-width ") + FormatWidth(station.halfWidth, units)};
}

QString Stations::tapeLine(const std::vector<Station>& stations, Units units)
{
    if (stations.size() < 2)
        return {};
    const double span = stations.back().at - stations.front().at;
    // Grouped as a tape's long figures are read.
    const QString figure = units == Units::Inches
                               ? FormatLength(span, units)
                               : QLocale(QLocale::English).toString(span, 'f', 1) + QStringLiteral(" mm");
    return QStringLiteral("tape from the first to the last cross: ") + figure;
}

void Stations::draw(Canvas& canvas, const Sheet& sheet, const SheetOutline& outline,
                    const std::vector<Station>& stations, double extentLeftMm, Units units)
{
    const int32_t centre = outline.centre;
    const int32_t arm = sheet.down(TickArmMm);
    const int32_t lineHeight = canvas.TextHeight(QStringLiteral("H"));
    const int32_t captionTop = centre + OutlinePenWidth / 2 + sheet.down(CaptionGapMm);
    for (const Station& station : stations) {
        const int32_t x = outline.left + sheet.across(extentLeftMm + station.at);
        canvas.Pen = {StationColour, sheet.thinPen(), TPenStyle::psSolid};
        DrawClosedLine(canvas, {x, centre - arm}, {x, centre + arm});
        const auto [distance, halfWidth] = caption(station, units);
        const int32_t captionX = x + sheet.across(CaptionGapMm);
        canvas.TextOut(captionX, captionTop, distance);
        canvas.TextOut(captionX, captionTop + lineHeight, halfWidth);
    }
}
