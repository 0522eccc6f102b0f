// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/SvgExport.h"

#include "printing/ExportDrawing.h"

#include <QBuffer>
#include <QLocale>
#include <QStringList>
#include <QXmlStreamWriter>

namespace {

// Turns an ExportDrawing into the bytes of an SVG document. The encode function opens the root
// element, then the outline, centre line and description writers each add one group to the same
// stream writer, in that order, so later groups paint over earlier ones. Element nesting is the
// state they share: each helper must close what it opened before the next one runs. The drawing's
// y grows upwards, so every y is negated on its way out.
const QString SvgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
// Inkscape's own attributes turn a group into a layer there; other programs
// ignore them and still show the groups by their ids.
const QString InkscapeNamespace = QStringLiteral("http://www.inkscape.org/namespaces/inkscape");

// A length in mm, in as few digits as give the same double back.
QString number(double mm)
{
    // QString::number ignores the locale and writes a point as the decimal sign, which leaves the
    // comma free to separate x from y.
    return QString::number(mm, 'g', QLocale::FloatingPointShortest);
}

// A point in SVG's user space, whose y grows downwards.
QString point(QPointF p)
{
    // A point at (3, 12.5) becomes "3,-12.5".
    return number(p.x()) + ',' + number(-p.y());
}

// Gives one "C" command per segment, as in "M0,0 C1,-2 3,-4 5,-6 Z". Only the first segment's p0
// is written, since SVG starts each curve where the last one ended; the chain must therefore be
// continuous and hold at least one segment.
QString outlinePath(const ExportDrawing& drawing)
{
    const CurveChain& curve = drawing.curve();
    QStringList d{QStringLiteral("M") + point(curve.segment(0).p0)};
    for (const Cubic& c : curve.segments())
        d << QStringLiteral("C") + point(c.p1) << point(c.p2) << point(c.p3);
    d << QStringLiteral("Z");
    return d.join(' ');
}

// Leaves the group open and its start tag unfinished: the caller may still add attributes, then
// adds the children and must write the matching end element.
void startLayer(QXmlStreamWriter& xml, const QString& id, const QString& label)
{
    xml.writeStartElement(SvgNamespace, QStringLiteral("g"));
    xml.writeAttribute(QStringLiteral("id"), id);
    xml.writeAttribute(InkscapeNamespace, QStringLiteral("groupmode"), QStringLiteral("layer"));
    xml.writeAttribute(InkscapeNamespace, QStringLiteral("label"), label);
}

// Must follow the shape's start element directly, because attributes can't be added once a child
// or text is written.
void writeStroke(QXmlStreamWriter& xml, const QString& colour)
{
    xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
    xml.writeAttribute(QStringLiteral("stroke"), colour);
    xml.writeAttribute(QStringLiteral("stroke-width"), number(ExportDrawing::StrokeMm));
}

void writeOutline(QXmlStreamWriter& xml, const ExportDrawing& drawing)
{
    startLayer(xml, QStringLiteral("outline"), QStringLiteral("Outline"));
    xml.writeStartElement(SvgNamespace, QStringLiteral("path"));
    xml.writeAttribute(QStringLiteral("d"), outlinePath(drawing));
    writeStroke(xml, QStringLiteral("#000000"));
    // The first end closes the path, the second the group that startLayer opened.
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeCentreLine(QXmlStreamWriter& xml, const ExportDrawing& drawing)
{
    const QLineF line = drawing.centreLine();
    startLayer(xml, QStringLiteral("centre-line"), QStringLiteral("Centre line"));
    xml.writeStartElement(SvgNamespace, QStringLiteral("line"));
    xml.writeAttribute(QStringLiteral("x1"), number(line.x1()));
    xml.writeAttribute(QStringLiteral("y1"), number(-line.y1()));
    xml.writeAttribute(QStringLiteral("x2"), number(line.x2()));
    xml.writeAttribute(QStringLiteral("y2"), number(-line.y2()));
    writeStroke(xml, QStringLiteral("#ff0000"));
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeDescription(QXmlStreamWriter& xml, const ExportDrawing& drawing)
{
    startLayer(xml, QStringLiteral("description"), QStringLiteral("Description"));
    // Set on the group before the first child, so that each text element inherits them.
    xml.writeAttribute(QStringLiteral("font-family"), QStringLiteral("DejaVu Sans, sans-serif"));
    xml.writeAttribute(QStringLiteral("font-size"), number(ExportDrawing::TextSizeMm));
    xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("#000000"));
    for (const ExportDrawing::TextLine& line : drawing.descriptionLines()) {
        xml.writeStartElement(SvgNamespace, QStringLiteral("text"));
        xml.writeAttribute(QStringLiteral("x"), number(line.baseline.x()));
        xml.writeAttribute(QStringLiteral("y"), number(-line.baseline.y()));
        // Spaces in a description are kept as typed.
        xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        // Escapes markup characters: "<" in a description becomes "&lt;".
        xml.writeCharacters(line.text);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

QByteArray SvgExport::encode(const ExportDrawing& drawing)
{
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    // Declared before the root is started, so both namespaces land on the svg element and the
    // groups can use the prefix.
    xml.writeDefaultNamespace(SvgNamespace);
    xml.writeNamespace(InkscapeNamespace, QStringLiteral("inkscape"));
    xml.writeStartDocument();

    // One user unit is one millimetre: the viewBox spans the sheet in mm.
    const ExportDrawing::Extent sheet = drawing.sheet();
    xml.writeStartElement(SvgNamespace, QStringLiteral("svg"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("width"), number(sheet.width()) + QStringLiteral("mm"));
    xml.writeAttribute(QStringLiteral("height"), number(sheet.height()) + QStringLiteral("mm"));
    // The viewBox starts at its smallest y, which is the sheet's top negated: with a top of 300 it
    // starts at -300, where a point at y = 300 is drawn.
    xml.writeAttribute(
        QStringLiteral("viewBox"),
        QStringList{number(sheet.left), number(-sheet.top), number(sheet.width()), number(sheet.height())}.join(' '));
    xml.writeTextElement(SvgNamespace, QStringLiteral("title"), QStringLiteral("Board outline"));
    writeOutline(xml, drawing);
    writeCentreLine(xml, drawing);
    writeDescription(xml, drawing);
    xml.writeEndElement();
    xml.writeEndDocument();
    return document;
}
