// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/BoardCurve.h"
#include "design/Outline.h"
#include "printing/DxfExport.h"
#include "printing/ExportDrawing.h"
#include "tests/support/DxfReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

// The outline in a DXF file: the closed polyline on the OUTLINE layer, and
// the x where the centre line ends at the right corners.
struct DxfOutline {
    std::vector<QPointF> polygon;
    double rightCornerX = 0;

    CurveExtent extent() const
    {
        CurveExtent e{INFINITY, -INFINITY, INFINITY, -INFINITY};
        for (const QPointF& p : polygon) {
            e.left = std::min(e.left, p.x());
            e.right = std::max(e.right, p.x());
            e.bottom = std::min(e.bottom, p.y());
            e.top = std::max(e.top, p.y());
        }
        return e;
    }

    // The y of every point where the polygon meets the line across at x.
    std::vector<double> crossings(double x) const
    {
        std::vector<double> ys;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (a.x() == x && b.x() == x) {
                ys.insert(ys.end(), {a.y(), b.y()});
            } else if ((a.x() - x) * (b.x() - x) <= 0) {
                ys.push_back(a.y() + (x - a.x()) * (b.y() - a.y()) / (b.x() - a.x()));
            }
        }
        return ys;
    }
    // Stations from the polygon's own left end.
    double widthAt(double station) const
    {
        const std::vector<double> ys = crossings(extent().left + station);
        return ys.empty() ? 0 : *std::max_element(ys.begin(), ys.end()) - *std::min_element(ys.begin(), ys.end());
    }
    double halfWidthAt(double station) const
    {
        double farthest = 0;
        for (double y : crossings(extent().left + station))
            farthest = std::max(farthest, std::abs(y));
        return farthest;
    }
    // The narrowest width at a station with a wider one on either side, the
    // stations `step` mm apart; 0 where the width never dips by 0.05 mm.
    double waist(double step = 0.1) const
    {
        std::vector<double> widths;
        for (double station = step; station < extent().width() - step / 2; station += step)
            widths.push_back(widthAt(station));
        const size_t n = widths.size();
        std::vector<double> widestBefore(widths), widestAfter(widths);
        for (size_t i = 1; i < n; ++i)
            widestBefore[i] = std::max(widestBefore[i], widestBefore[i - 1]);
        for (size_t i = n - 1; i-- > 0;)
            widestAfter[i] = std::max(widestAfter[i], widestAfter[i + 1]);
        double narrowest = INFINITY;
        for (size_t i = 0; i < n; ++i) {
            if (widths[i] < std::min(widestBefore[i], widestAfter[i]) - 0.05)
                narrowest = std::min(narrowest, widths[i]);
        }
        return std::isinf(narrowest) ? 0 : narrowest;
    }
    // The vertices that lie on the line across at x, in drawing order: the
    // outline starts at the lower left corner and runs to the right along
    // the lower side, so the first is the lower corner and the last the
    // upper one.
    double cornerWidth(double x) const
    {
        std::vector<double> ys;
        for (const QPointF& p : polygon) {
            if (p.x() == x)
                ys.push_back(p.y());
        }
        return ys.size() < 2 ? NAN : ys.back() - ys.front();
    }
    // The four figures the program shows, as this reader takes them: length,
    // width, width 12 inches in, corner width; each at the left end, then
    // at the right (the same where a figure has no end).
    std::array<std::array<double, 2>, 4> figures() const
    {
        const double length = extent().width();
        return {{{length, length},
                 {extent().height(), extent().height()},
                 {widthAt(304.8), widthAt(length - 304.8)},
                 {cornerWidth(0), cornerWidth(rightCornerX)}}};
    }
};

// The outline of the DXF file `path` as ezdxf reads it; none where it could
// not be read.
inline std::optional<DxfOutline> ReadDxfOutline(const QString& path)
{
    ToolRun run;
    const QJsonObject found = ReadDxf(path, &run);
    if (!run.ok) {
        qWarning("ezdxf: %s", run.err.constData());
        return std::nullopt;
    }
    DxfOutline outline;
    for (const QJsonValue& value : found["entities"].toArray()) {
        const QJsonObject entity = value.toObject();
        if (entity["type"] == "LWPOLYLINE" && entity["layer"] == "OUTLINE")
            outline.polygon = DxfPoints(entity["points"]);
        else if (entity["type"] == "LINE" && entity["layer"] == "CENTRELINE")
            outline.rightCornerX = DxfPoints(entity["points"]).at(1).x();
    }
    if (outline.polygon.size() < 4)
        return std::nullopt;
    return outline;
}

// The outline of `sliders` exported to a DXF file in `dir` and read back.
inline std::optional<DxfOutline> ExportAndReadDxf(const Sliders& sliders, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("board.dxf"));
    QFile file(path);
    const QByteArray bytes = DxfExport::encode(ExportDrawing(ComputeOutline(sliders), {}));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return std::nullopt;
    file.close();
    return ReadDxfOutline(path);
}
