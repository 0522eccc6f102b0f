// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A full-size print recorded sheet by sheet, and what a reader of the
// recorded drawing finds on each sheet: its label, the outline, the centre
// line and the registration crosses.
#include "RecordingPrinter.h"
#include "ScriptedDialogs.h"
#include "commands/PrintCommands.h"
#include "tests/support/MemoryView.h"

#include <QPoint>
#include <QPointF>
#include <QRegularExpression>
#include <memory>
#include <optional>
#include <set>

// A printable area in dots and the calibration that states it in mm.
struct Paper {
    int width;
    int height;
    QString widthMm;
    QString heightMm;
};
Q_DECLARE_METATYPE(Paper)

// A4 at 1200 dots per inch with the print dialog's margins: 200 x 285 mm.
inline Paper A4Portrait()
{
    return {9583, 13699, QStringLiteral("200"), QStringLiteral("285")};
}
inline Paper A4Landscape()
{
    return {13699, 9583, QStringLiteral("285"), QStringLiteral("200")};
}
// A2 at 1200 dots per inch, about 420 x 594 mm printable: a third of the
// page lifts the centre line above the paper's top.
inline Paper A2Portrait()
{
    return {19843, 28063, QStringLiteral("420"), QStringLiteral("594")};
}

// The print of a board on `paper`, confirmed in the dialog, with the
// question about a large job answered yes.
inline std::unique_ptr<RecordingPrinter> RecordJob(const Paper& paper, const Sliders& sliders, bool halfLength = false,
                                                   const PrintOptions& options = {})
{
    auto printer = std::make_unique<RecordingPrinter>(paper.width, paper.height);
    ScriptedDialogs dialogs(*printer, true, paper.width, paper.height);
    MemoryView boxes(paper.widthMm, paper.heightMm);
    Outline printPoints{};
    PrintedBoard board{ComputeOutline(sliders), sliders, {QStringLiteral("Board nr 7"), {}, {}, {}}, halfLength};
    board.options = options;
    PrintCommands::printOutline(*printer, dialogs, boxes, board, printPoints);
    return printer;
}

// The sheet's label at (100, 100): "Page 3" or "Page 3, row 2".
inline QString LabelOf(const std::vector<Drawn>& page)
{
    for (const Drawn& d : page)
        if (d.kind == Drawn::Text && d.points[0] == TPoint{100, 100})
            return d.text;
    return {};
}

// Page and row of a label; row 1 where it names none.
inline QPoint PlaceOf(const QString& label)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Page (\\d+)(?:, row (\\d+))?$")).match(label);
    if (!m.hasMatch())
        return {-1, -1};
    return {m.captured(1).toInt(), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()};
}

// The outline: the first Bezier drawn on the sheet.
inline std::vector<TPoint> OutlineOf(const std::vector<Drawn>& page)
{
    for (const Drawn& d : page)
        if (d.kind == Drawn::Bezier)
            return d.points;
    return {};
}

// The red centre line's level.
inline std::optional<int> CentreLineOf(const std::vector<Drawn>& page)
{
    for (const Drawn& d : page)
        if (d.kind == Drawn::Line && d.pen.Color == clRed && d.points[0].Y == d.points[1].Y)
            return d.points[0].Y;
    return std::nullopt;
}

// A point of the outline's segment `segment` (0 to 3) at t, on the sheet.
inline QPointF PointOf(const std::vector<TPoint>& outline, int segment, double t)
{
    const auto p = [&](int i) { return QPointF(outline[3 * segment + i].X, outline[3 * segment + i].Y); };
    const double u = 1 - t;
    return u * u * u * p(0) + 3 * u * u * t * p(1) + 3 * u * t * t * p(2) + t * t * t * p(3);
}

// The centres of the registration crosses on a sheet: a solid black line
// across and one down, each of a thin pen, each through the other's middle.
inline std::set<std::pair<int, int>> CrossesOf(const std::vector<Drawn>& page)
{
    std::vector<const Drawn*> across, down;
    for (const Drawn& d : page) {
        if (d.kind != Drawn::Line || d.pen.Color != clBlack || d.pen.Style != TPenStyle::psSolid || d.pen.Width > 5)
            continue;
        if (d.points[0].Y == d.points[1].Y)
            across.push_back(&d);
        else if (d.points[0].X == d.points[1].X)
            down.push_back(&d);
    }
    std::set<std::pair<int, int>> centres;
    for (const Drawn* h : across)
        for (const Drawn* v : down) {
            const int x = v->points[0].X, y = h->points[0].Y;
            // A cross's lines paint their last dot: each runs one dot past its arm.
            if (h->points[0].X + h->points[1].X - 1 == 2 * x && v->points[0].Y + v->points[1].Y - 1 == 2 * y)
                centres.insert({x, y});
        }
    return centres;
}
