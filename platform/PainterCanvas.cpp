// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PainterCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <utility>

PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter)
{
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
}

namespace {

// Dashes and gaps in millimetres on the device: 3 mm dashes with 2 mm gaps,
// or 6 mm dashes with a 0.5 mm dot between them.
QList<qreal> dashesMm(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psDash:
        return {3, 2};
    case TPenStyle::psDashDot:
        return {6, 1.5, 0.5, 1.5};
    case TPenStyle::psSolid:
        break;
    }
    return {};
}

} // namespace

void PainterCanvas::applyPen()
{
    // A flat cap leaves the end pixel of a line unpainted.
    const qreal width = Pen.Width < 1 ? 1 : Pen.Width;
    QPen pen{QColor::fromRgb(Pen.Color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin};
    const QList<qreal> dashes = dashesMm(Pen.Style);
    if (!dashes.isEmpty()) {
        // Qt measures a dash pattern in pen widths.
        const qreal dotsPerMm = painter_.device()->logicalDpiX() / 25.4;
        QList<qreal> pattern;
        for (qreal mm : dashes)
            pattern << std::max(1.0, mm * dotsPerMm / width);
        pen.setDashPattern(pattern);
    }
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
}

void PainterCanvas::MoveTo(int x, int y)
{
    current_ = {x, y};
}

void PainterCanvas::LineTo(int x, int y)
{
    const TPoint to{x, y};
    // Qt paints one pixel for a zero-length line; this surface paints none.
    if (to != current_) {
        applyPen();
        // Qt walks every line along its major axis in rising order and leaves
        // out the last pixel. A line that runs the other way is drawn one
        // step further along the line, from its end to its start, so that
        // its start pixel is painted and its end pixel is not.
        QPoint from(current_.X, current_.Y), end(x, y);
        const int dx = x - current_.X, dy = y - current_.Y;
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        if ((xMajor && dx < 0) || (!xMajor && dy < 0)) {
            const QPoint step = xMajor ? QPoint(1, qRound(double(dy) / dx)) : QPoint(qRound(double(dx) / dy), 1);
            std::swap(from, end);
            from += step;
            end += step;
        }
        painter_.drawLine(from, end);
    }
    current_ = to;
}

void PainterCanvas::PolyBezier(std::span<const TPoint> points)
{
    if (points.size() < 4)
        return;
    QPainterPath path(QPointF(points[0].X, points[0].Y));
    for (size_t i = 1; i + 2 < points.size(); i += 3) {
        path.cubicTo(QPointF(points[i].X, points[i].Y), QPointF(points[i + 1].X, points[i + 1].Y),
                     QPointF(points[i + 2].X, points[i + 2].Y));
    }
    applyPen();
    painter_.drawPath(path);
}

TColor PainterCanvas::Pixels(int, int) const
{
    return clWhite; // a device that cannot be read back never reports black
}

void PainterCanvas::TextOut(int x, int y, const QString& text)
{
    painter_.save();
    painter_.setPen(Qt::black);
    painter_.setBackgroundMode(Qt::OpaqueMode);
    painter_.setBackground(Qt::white);
    const QFontMetrics metrics(painter_.font(), painter_.device());
    painter_.drawText(QPoint(x, y + metrics.ascent()), text);
    painter_.restore();
}

int PainterCanvas::TextHeight(const QString&) const
{
    return QFontMetrics(painter_.font(), painter_.device()).height();
}
