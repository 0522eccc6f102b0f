// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/BoardCurve.h"
#include "design/Outline.h"
#include "printing/OutlinePage.h"

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <array>
#include <vector>

// A design as the exports draw it, in millimetres at true size: one design
// unit is 2 mm, the left corners lie on x = 0 and the centre line on y = 0,
// y growing upwards as CAD programs expect. Everything is taken from the
// 13 control points exactly, never from a drawing's pixels.
class ExportDrawing {
public:
    static constexpr double MmPerUnit = BoardCurve::MmPerUnit;
    // The blank border around the board on an SVG or PDF sheet.
    static constexpr double MarginMm = 10.0;
    // The thickness of the lines on an SVG or PDF sheet.
    static constexpr double StrokeMm = 0.2;
    // The description lines: the em size of their letters, and the step
    // from one line to the next.
    static constexpr double TextSizeMm = 5.0;
    static constexpr double LineStepMm = 7.0;

    // The board's extent, y upwards.
    using Extent = CurveExtent;

    // A description line with the left end of its baseline.
    struct TextLine {
        QPointF baseline;
        QString text;
    };

    // `outlinePoints` in main-window coordinates, as the redraw computes them.
    ExportDrawing(const Outline& outlinePoints, const DescriptionLines& description);

    // The 13 control points: four cubic Bezier segments 0-3, 3-6, 6-9 and
    // 9-12, point 12 equal to point 0.
    const std::array<QPointF, 13>& points() const { return curve_.points(); }
    // The closed outline as a path of the four segments.
    QPainterPath outline() const;
    // The tight box around the curve, not around its control points.
    const Extent& bounds() const { return curve_.extent(); }
    // The sheet that holds the board with a margin all round.
    Extent sheet() const;
    // The outline's axis, y = 0, half-way between the nose's corners as on
    // the printed pages, from the left corners to the right ones.
    QLineF centreLine() const;
    // The description lines that are not empty, stacked as on the printed
    // pages: the block starts at the x of the lower left corner and ends six
    // line steps above it.
    std::vector<TextLine> descriptionLines() const;
    // The outline as a closed polygon (the first vertex not repeated at the
    // end) that no point of the curve lies farther than `toleranceMm` from.
    std::vector<QPointF> polygon(double toleranceMm) const;

private:
    BoardCurve curve_;
    DescriptionLines description_;
};
