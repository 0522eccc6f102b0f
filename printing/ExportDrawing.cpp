// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/ExportDrawing.h"

#include "design/DesignCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// Subdivisions stop here whatever the tolerance: 2^-24 of a segment is far
// below any length a file can tell apart.
constexpr int MaxDepth = 24;

// Appends the end points of straight pieces that stay within `tolerance`
// of the cubic, its start point excluded.
void flatten(const Cubic& c, double tolerance, int depth, std::vector<QPointF>& vertices)
{
    if (depth == MaxDepth || c.flatness() <= tolerance) {
        vertices.push_back(c.p3);
        return;
    }
    const auto [first, second] = c.halves();
    flatten(first, tolerance, depth + 1, vertices);
    flatten(second, tolerance, depth + 1, vertices);
}

} // namespace

namespace {

// The curve of a slider outline is taken about the axis (BoardCurve): the
// line lies on y = 0 whatever the tail's corners are, so that it stays on
// the axis while nose and tail are apart.
QLineF betweenCorners(const BoardCurve& curve)
{
    const std::array<QPointF, 13>& p = curve.points();
    return QLineF(p[0].x(), 0, p[3].x(), 0);
}

// A station outline's tail may close in a point on the centre line, where
// a block at the chain's start would run across the rail: it starts at the
// first millimetre along the board where the outline reaches above the
// block's top line.
QPointF besideTheTail(const CurveChain& curve)
{
    const QPointF start = curve.segment(0).p0;
    const double top = start.y() + 10 * ExportDrawing::LineStepMm;
    for (double station = 0; station < curve.length(); station += 1.0) {
        if (curve.sectionAt(station).highest >= top)
            return {curve.extent().left + station, start.y()};
    }
    return start;
}

} // namespace

ExportDrawing::ExportDrawing(const Outline& outlinePoints, const DescriptionLines& description)
    : ExportDrawing(BoardCurve(outlinePoints), description)
{
}

ExportDrawing::ExportDrawing(const BoardCurve& curve, const DescriptionLines& description)
    : ExportDrawing(curve, description, betweenCorners(curve), curve.points()[0])
{
}

ExportDrawing::ExportDrawing(const CurveChain& curve, const DescriptionLines& description)
    : ExportDrawing(curve, description, QLineF(curve.extent().left, 0, curve.extent().right, 0), besideTheTail(curve))
{
}

ExportDrawing::ExportDrawing(const CurveChain& curve, const DescriptionLines& description, QLineF centreLine,
                             QPointF textCorner)
    : curve_(curve), description_(description), centreLine_(centreLine), textCorner_(textCorner)
{
}

ExportDrawing ExportDrawing::of(const Sliders& design, const DescriptionLines& description)
{
    if (design.Stations)
        return ExportDrawing(DesignCurve(design), description);
    return ExportDrawing(ComputeOutline(design), description);
}

QPainterPath ExportDrawing::outline() const
{
    QPainterPath path(curve_.segment(0).p0);
    for (const Cubic& c : curve_.segments())
        path.cubicTo(c.p1, c.p2, c.p3);
    path.closeSubpath();
    return path;
}

ExportDrawing::Extent ExportDrawing::sheet() const
{
    const Extent board = bounds();
    return {board.left - MarginMm, board.right + MarginMm, board.bottom - MarginMm, board.top + MarginMm};
}

std::vector<ExportDrawing::TextLine> ExportDrawing::descriptionLines() const
{
    std::vector<TextLine> lines;
    const QPointF corner = textCorner_;
    for (int line = 0; line < int(description_.size()); ++line) {
        if (description_[line].isEmpty())
            continue;
        const double top = corner.y() + (10 - line) * LineStepMm;
        // A control character, which a catalogue file may hold but no line
        // of text can, would break an SVG or DXF file: it shows as a space.
        QString text = description_[line];
        for (QChar& ch : text) {
            if (ch.category() == QChar::Other_Control)
                ch = ' ';
        }
        lines.push_back({QPointF(corner.x(), top - TextSizeMm), text});
    }
    return lines;
}

std::vector<QPointF> ExportDrawing::polygon(double toleranceMm) const
{
    std::vector<QPointF> vertices{curve_.segment(0).p0};
    for (const Cubic& c : curve_.segments())
        flatten(c, toleranceMm, 0, vertices);
    vertices.pop_back(); // the last segment ends where the first began
    return vertices;
}
