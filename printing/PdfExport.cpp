// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PdfExport.h"

#include "printing/ExportDrawing.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTransform>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int DotsPerInch = 1200;
constexpr double DotsPerMm = DotsPerInch / 25.4;

// From the drawing's millimetres, y upwards, to the page's dots, y
// downwards from the sheet's top left corner.
QTransform toPage(const ExportDrawing::Extent& sheet)
{
    return QTransform(DotsPerMm, 0, 0, -DotsPerMm, -sheet.left * DotsPerMm, sheet.top * DotsPerMm);
}

// The sheet rounded up to whole points, the unit of a PDF page's size:
// the board keeps its margin at the left and the top, and a fraction of a
// point more at the right and the bottom. Exactly this size, not the paper
// size that a looser match would put in its place.
QPageSize pageSize(const ExportDrawing::Extent& sheet)
{
    const auto points = [](double mm) { return int(std::ceil(mm / 25.4 * 72 - 1e-9)); };
    return QPageSize(QSize(points(sheet.width()), points(sheet.height())), QString(), QPageSize::ExactMatch);
}

QPen pen(const QColor& colour)
{
    return QPen(colour, ExportDrawing::StrokeMm * DotsPerMm, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

} // namespace

QByteArray PdfExport::encode(const ExportDrawing& drawing)
{
    const ExportDrawing::Extent sheet = drawing.sheet();
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(DotsPerInch);
        pdf.setTitle(QStringLiteral("Board outline"));
        pdf.setCreator(QStringLiteral("Board outline designer"));
        pdf.setPageLayout(QPageLayout(pageSize(sheet), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw std::runtime_error("The PDF page could not be started.");
        const QTransform page = toPage(sheet);

        painter.setPen(pen(Qt::black));
        painter.drawPath(page.map(drawing.outline()));

        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(qRound(ExportDrawing::TextSizeMm * DotsPerMm));
        painter.setFont(font);
        for (const ExportDrawing::TextLine& line : drawing.descriptionLines())
            painter.drawText(page.map(line.baseline), line.text);

        painter.setPen(pen(Qt::red));
        painter.drawLine(page.map(drawing.centreLine()));
        painter.end();
    }
    return document;
}
