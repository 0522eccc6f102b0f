// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/BoardCurve.h"
#include "design/CurveChain.h"
#include "design/Outline.h"
#include "printing/OutlinePage.h"

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <vector>

// A design as the exports draw it, in millimetres at true size, the centre
// line on y = 0, y growing upwards as CAD programs expect: a slider design
// with one design unit as 2 mm and its left corners on x = 0, a station
// outline with its tail's end on x = 0. Everything is taken from the curve's
// control points exactly, never from a drawing's pixels.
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

    // A slider outline, `outlinePoints` in main-window coordinates as the
    // redraw computes them: its centre line runs from the left corners to
    // the right ones, as on the printed pages.
    ExportDrawing(const Outline& outlinePoints, const DescriptionLines& description);
    ExportDrawing(const BoardCurve& curve, const DescriptionLines& description);
    // Any outline, such as DesignCurve gives: its centre line runs across
    // the board's whole extent.
    ExportDrawing(const CurveChain& curve, const DescriptionLines& description);
    // The design shown, of either kind (DesignCurve), each kind's centre
    // line as above.
    static ExportDrawing of(const Sliders& design, const DescriptionLines& description);

    // The chain of cubic segments, from the lower left corner along the
    // lower side, closed.
    const CurveChain& curve() const { return curve_; }
    // The closed outline as a path of the segments.
    QPainterPath outline() const;
    // The tight box around the curve, not around its control points.
    const Extent& bounds() const { return curve_.extent(); }
    // The sheet that holds the board with a margin all round.
    Extent sheet() const;
    // The outline's axis, y = 0 (for a slider outline half-way between the
    // nose's corners as on the printed pages).
    QLineF centreLine() const { return centreLine_; }
    // The description lines that are not empty, stacked as on the printed
    // pages: the block starts at the lower left corner (where the chain
    // starts) and ends six line steps above it; a station outline's block
    // starts as high, but as far along as the board first reaches above it.
    std::vector<TextLine> descriptionLines() const;
    // The outline as a closed polygon (the first vertex not repeated at the
    // end) that no point of the curve lies farther than `toleranceMm` from.
    std::vector<QPointF> polygon(double toleranceMm) const;

private:
    ExportDrawing(const CurveChain& curve, const DescriptionLines& description, QLineF centreLine, QPointF textCorner);

    CurveChain curve_;
    DescriptionLines description_;
    QLineF centreLine_;
    QPointF textCorner_; // where the description block starts
};
