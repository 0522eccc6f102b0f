#include "printing/ExportDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

// Subdivisions stop here whatever the tolerance: 2^-24 of a segment is far
// below any length a file can tell apart.
constexpr int MaxDepth = 24;

// The distance from p to the segment from a to b.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF gap = p - (a + t * ab);
    return std::hypot(gap.x(), gap.y());
}

// Appends the end points of straight pieces that stay within `tolerance`
// of the cubic p0..p3, its start point excluded. A cubic lies inside the
// hull of its control points, so it is within `tolerance` of its chord once
// both inner control points are; measuring to the chord as a segment, not
// as a line, also catches a curve that overshoots the chord's ends.
void flatten(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance, int depth,
             std::vector<QPointF>& vertices)
{
    if (depth == MaxDepth || std::max(distanceToSegment(p1, p0, p3), distanceToSegment(p2, p0, p3)) <= tolerance) {
        vertices.push_back(p3);
        return;
    }
    // de Casteljau at t = 1/2
    const QPointF p01 = (p0 + p1) / 2, p12 = (p1 + p2) / 2, p23 = (p2 + p3) / 2;
    const QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2;
    const QPointF mid = (p012 + p123) / 2;
    flatten(p0, p01, p012, mid, tolerance, depth + 1, vertices);
    flatten(mid, p123, p23, p3, tolerance, depth + 1, vertices);
}

} // namespace

ExportDrawing::ExportDrawing(const Outline& outlinePoints, const DescriptionLines& description)
    : description_(description)
{
    const TPoint& leftCorner = outlinePoints[0];
    const double centreY = (outlinePoints[0].Y + outlinePoints[6].Y) / 2.0;
    for (size_t i = 0; i < points_.size(); ++i)
        points_[i] = QPointF((outlinePoints[i].X - leftCorner.X) * MmPerUnit,
                             (centreY - outlinePoints[i].Y) * MmPerUnit); // the window's y grows downwards
}

QPainterPath ExportDrawing::outline() const
{
    QPainterPath path(points_[0]);
    for (size_t i = 1; i + 2 < points_.size(); i += 3)
        path.cubicTo(points_[i], points_[i + 1], points_[i + 2]);
    path.closeSubpath();
    return path;
}

ExportDrawing::Extent ExportDrawing::bounds() const
{
    // Qt bounds a path by its curves' extremes, not by their control points.
    const QRectF box = outline().boundingRect();
    return {box.left(), box.right(), box.top(), box.bottom()};
}

ExportDrawing::Extent ExportDrawing::sheet() const
{
    const Extent board = bounds();
    return {board.left - MarginMm, board.right + MarginMm, board.bottom - MarginMm, board.top + MarginMm};
}

QLineF ExportDrawing::centreLine() const
{
    const double y = (points_[0].y() + points_[6].y()) / 2;
    return QLineF(points_[0].x(), y, points_[3].x(), y);
}

std::vector<ExportDrawing::TextLine> ExportDrawing::descriptionLines() const
{
    std::vector<TextLine> lines;
    const QPointF corner = points_[0];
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
    std::vector<QPointF> vertices{points_[0]};
    for (size_t i = 0; i + 3 < points_.size(); i += 3)
        flatten(points_[i], points_[i + 1], points_[i + 2], points_[i + 3], toleranceMm, 0, vertices);
    vertices.pop_back(); // the last segment ends where the first began
    return vertices;
}
