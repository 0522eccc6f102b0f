// SPDX-License-Identifier: GPL-3.0-or-later
// Station outlines of any size through the exports: the drawing takes the
// outline's own chain of cubics, and the files, read back by independent
// readers (ezdxf for DXF, poppler for PDF, rsvg-convert and the SVG's own
// path data for SVG), hold the board at true size on a sheet as long as it.
#include "KnownBoards.h"
#include "design/Measurements.h"
#include "design/StationFigures.h"
#include "design/Units.h"
#include "printing/DxfExport.h"
#include "printing/ExportDrawing.h"
#include "printing/OffsetsTable.h"
#include "printing/PdfExport.h"
#include "printing/SvgExport.h"
#include "tests/design/FigureBuilders.h"
#include "tests/design/FiveBoards.h"
#include "tests/support/DxfOutline.h"
#include "tests/support/ExternalTool.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

Q_DECLARE_METATYPE(BoardFigures)

namespace {

constexpr double MmPerPoint = 25.4 / 72;

CurveChain CurveOf(const BoardFigures& figures)
{
    return StationOutline::make(DesignOf(figures)).outline->curve();
}

// The chain sampled straight from the Bernstein form of its control points.
std::vector<QPointF> Sampled(const CurveChain& curve, int perSegment = 2000)
{
    std::vector<QPointF> points;
    for (const Cubic& c : curve.segments()) {
        for (int i = 0; i < perSegment; ++i) {
            const double t = double(i) / perSegment, u = 1 - t;
            points.push_back(u * u * u * c.p0 + 3 * u * u * t * c.p1 + 3 * u * t * t * c.p2 + t * t * t * c.p3);
        }
    }
    return points;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The page's size in mm as pdfinfo reads it, or an empty size.
QSizeF pageSizeMm(const QString& pdf)
{
    const ToolRun info = RunTool(FindTool("pdfinfo", "poppler-utils"), {pdf});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(QString(info.out));
    if (!info.ok || !match.hasMatch())
        return {};
    return QSizeF(match.captured(1).toDouble() * MmPerPoint, match.captured(2).toDouble() * MmPerPoint);
}

// Whether `size` holds `width` x `height` mm made up to whole points.
bool holdsInWholePoints(QSizeF size, double width, double height)
{
    return size.width() >= width - 1e-6 && size.width() < width + MmPerPoint && size.height() >= height - 1e-6 &&
           size.height() < height + MmPerPoint;
}

// The outline and the centre line of an SVG file as its path data and
// line element give them, y turned upwards again.
// The path's cubics are sampled 400 points each into a polygon, which is
// measured as the DXF file's polyline is.
struct SvgOutline {
    DxfOutline sampled;
    QLineF centreLine;
};

std::optional<SvgOutline> ReadSvgOutline(const QByteArray& svg)
{
    QXmlStreamReader xml(svg);
    SvgOutline found;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto number = [&](const char* name) { return xml.attributes().value(name).toDouble(); };
        if (xml.name() == QLatin1String("line")) {
            found.centreLine = QLineF(number("x1"), -number("y1"), number("x2"), -number("y2"));
        } else if (xml.name() == QLatin1String("path")) {
            QString d = xml.attributes().value("d").toString();
            d.replace(QRegularExpression(QStringLiteral("([MCZ])")), QStringLiteral(" \\1 "));
            const QStringList tokens = d.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
            std::vector<QPointF> points; // M's point, then three a C
            for (int i = 0; i < tokens.size(); ++i) {
                if (tokens[i] == "M" || tokens[i] == "C" || tokens[i] == "Z")
                    continue;
                points.emplace_back(tokens[i].toDouble(), -tokens[i + 1].toDouble());
                ++i;
            }
            if (points.size() < 4 || (points.size() - 1) % 3 != 0)
                return std::nullopt;
            for (size_t i = 0; i + 3 < points.size(); i += 3) {
                for (int k = 0; k < 400; ++k) {
                    const double t = k / 400.0, u = 1 - t;
                    found.sampled.polygon.push_back(u * u * u * points[i] + 3 * u * u * t * points[i + 1] +
                                                    3 * u * t * t * points[i + 2] + t * t * t * points[i + 3]);
                }
            }
        }
    }
    if (xml.hasError() || found.sampled.polygon.empty())
        return std::nullopt;
    return found;
}

void addSizes()
{
    QTest::addColumn<BoardFigures>("figures");
    QTest::newRow("300 mm, pin tail") << WithTail(Board(300, 180), TailKind::Pin);
    QTest::newRow("street deck 32 x 8 1/4") << Board(inches(32), inches(8.25));
    QTest::newRow("fish 5'6 x 21, swallow")
        << WithTail(With12In(Board(inches(66), inches(21)), inches(16), inches(15.5)), TailKind::Swallow);
    QTest::newRow("paddleboard 10'6 x 31") << Board(inches(126), inches(31));
    QTest::newRow("4000 x 1000 mm, square tail") << WithTail(Board(4000, 1000), TailKind::Square);
}

} // namespace

class TestStationExports : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // The drawing is the outline's own chain: the extent its curve's, the
    // centre line on the axis across the whole extent (the tail's end on
    // x = 0, the nose's at the length), the polygon within its tolerance
    // of the curve from the chain's start, and the description from there.
    void drawingIsTheChain_data() { addSizes(); }
    void drawingIsTheChain()
    {
        QFETCH(BoardFigures, figures);
        const CurveChain curve = CurveOf(figures);
        const ExportDrawing drawing(curve, {QStringLiteral("Deck nr 2")});
        const ExportDrawing::Extent bounds = drawing.bounds();
        QCOMPARE(bounds.left, 0.0);
        QVERIFY2(qAbs(bounds.right - figures.length) <= 0.1, qPrintable(QString::number(bounds.right)));
        QCOMPARE(drawing.centreLine(), QLineF(0, 0, bounds.right, 0));
        QCOMPARE(drawing.sheet().left, bounds.left - ExportDrawing::MarginMm);
        QCOMPARE(drawing.sheet().top, bounds.top + ExportDrawing::MarginMm);

        const std::vector<QPointF> polygon = drawing.polygon(0.01);
        QCOMPARE(polygon.front(), curve.segment(0).p0);
        const double deviation = Deviation(polygon, Sampled(curve));
        QVERIFY2(deviation <= 0.01, qPrintable(QStringLiteral("%1 mm").arg(deviation)));

        const std::vector<ExportDrawing::TextLine> lines = drawing.descriptionLines();
        QCOMPARE(int(lines.size()), 1);
        // The block's top line starts on the board, however its tail ends,
        // at the chain's start's height.
        const double top = lines[0].baseline.y() + ExportDrawing::TextSizeMm;
        QCOMPARE(top, curve.segment(0).p0.y() + 10 * ExportDrawing::LineStepMm);
        const Section section = curve.sectionAt(lines[0].baseline.x() - bounds.left);
        QVERIFY2(section.lowest <= lines[0].baseline.y() && section.highest >= top,
                 qPrintable(QStringLiteral("at %1 mm").arg(lines[0].baseline.x())));
    }

    // The design shown as a station outline exports that outline, not the
    // nearest slider shape its seven sliders hold.
    void stationDesignShownExportsItsStations()
    {
        const BoardFigures fish =
            WithTail(With12In(Board(inches(66), inches(21)), inches(16), inches(15.5)), TailKind::Swallow);
        Sliders shown;
        shown.Stations = DesignOf(fish);
        const QByteArray svg = SvgExport::encode(ExportDrawing::of(shown, {}));
        QCOMPARE(svg, SvgExport::encode(ExportDrawing(CurveOf(fish), {})));
        QVERIFY(svg != SvgExport::encode(ExportDrawing(ComputeOutline(shown), {})));
    }

    // A board of any length lies on one sheet as long as it plus the
    // margins, as pdfinfo reads the PDF and the SVG once rsvg-convert has
    // made a PDF of it: 4,020 mm for a 4 m board, within PDF's 200 in.
    void sheetsAsLongAsTheBoard_data() { addSizes(); }
    void sheetsAsLongAsTheBoard()
    {
        QFETCH(BoardFigures, figures);
        const ExportDrawing drawing(CurveOf(figures), {QStringLiteral("Deck nr 2")});
        const ExportDrawing::Extent board = drawing.bounds();
        const double width = board.width() + 2 * ExportDrawing::MarginMm,
                     height = board.height() + 2 * ExportDrawing::MarginMm;

        const QString pdf = writeFile(dir_, QStringLiteral("long.pdf"), PdfExport::encode(drawing));
        const ToolRun info = RunTool(FindTool("pdfinfo", "poppler-utils"), {pdf});
        QVERIFY2(info.ok, info.err.constData());
        QVERIFY(QString(info.out).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        const QSizeF pdfPage = pageSizeMm(pdf);
        qInfo("PDF sheet %.2f x %.2f mm", pdfPage.width(), pdfPage.height());
        QVERIFY2(holdsInWholePoints(pdfPage, width, height),
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(pdfPage.width()).arg(pdfPage.height())));

        const QString svg = writeFile(dir_, QStringLiteral("long.svg"), SvgExport::encode(drawing));
        const QString converted = dir_.filePath(QStringLiteral("long-svg.pdf"));
        const ToolRun convert =
            RunTool(FindTool("rsvg-convert", "librsvg2-bin"), {"--format=pdf", "--output", converted, svg});
        QVERIFY2(convert.ok, convert.err.constData());
        const QSizeF svgPage = pageSizeMm(converted);
        qInfo("SVG sheet %.2f x %.2f mm", svgPage.width(), svgPage.height());
        QVERIFY2(qAbs(svgPage.width() - width) <= MmPerPoint && qAbs(svgPage.height() - height) <= MmPerPoint,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(svgPage.width()).arg(svgPage.height())));
    }

    // Station designs of every tail and length, and the five boards, as
    // the files give them back: ezdxf's polyline and the SVG's path data
    // hold the length, the width and the widths 12 in from the ends within
    // 0.1 mm of the figures typed, and pass through every station; the
    // offsets table a station's length apart lists its half-width.
    void stationBoardsReadBack_data()
    {
        QTest::addColumn<BoardFigures>("figures");
        const std::pair<const char*, TailKind> tails[] = {{"round", TailKind::Round},
                                                          {"pin", TailKind::Pin},
                                                          {"square", TailKind::Square},
                                                          {"squash", TailKind::Squash},
                                                          {"swallow", TailKind::Swallow}};
        for (double length : {300.0, 900.0, 2000.0, 4000.0}) {
            for (const auto& [name, kind] : tails)
                QTest::addRow("%.0f mm, %s tail", length, name) << WithTail(Board(length, 0.25 * length + 100), kind);
        }
        for (const NamedBoard& board : FiveBoards())
            QTest::newRow(qPrintable(board.name)) << board.figures;
    }
    void stationBoardsReadBack()
    {
        QFETCH(BoardFigures, figures);
        const StationDesign design = DesignOf(figures);
        const CurveChain curve = StationOutline::make(design).outline->curve();
        const ExportDrawing drawing(curve, {QStringLiteral("Board nr 9")});

        const std::optional<DxfOutline> dxf =
            ReadDxfOutline(writeFile(dir_, QStringLiteral("station.dxf"), DxfExport::encode(drawing)));
        QVERIFY(dxf);
        const std::optional<SvgOutline> svg = ReadSvgOutline(SvgExport::encode(drawing));
        QVERIFY(svg);
        const double length = figures.length;
        QCOMPARE(svg->centreLine.y1(), 0.0);
        QCOMPARE(svg->centreLine.y2(), 0.0);
        QVERIFY(qAbs(svg->centreLine.x1()) <= 0.1 && qAbs(svg->centreLine.x2() - length) <= 0.1);

        QStringList wrong;
        for (const auto& read : {std::pair{"ezdxf", *dxf}, std::pair{"svg", svg->sampled}}) {
            // Named apart: clang before 16 cannot capture a structured binding.
            const char* const reader = read.first;
            const auto& outline = read.second;
            const CurveExtent extent = outline.extent();
            const double nose12 = outline.widthAt(extent.width() - TwelveInchesMm),
                         tail12 = outline.widthAt(TwelveInchesMm);
            qInfo("%s: length %.2f, width %.2f, at 12 in nose %.2f / tail %.2f mm", reader, extent.width(),
                  extent.height(), nose12, tail12);
            const auto near = [&](const char* figure, double found, std::optional<double> typed) {
                if (typed && !(qAbs(found - *typed) <= 0.1))
                    wrong << QStringLiteral("%1 %2: %3 mm read, %4 typed")
                                 .arg(reader, figure)
                                 .arg(found, 0, 'f', 3)
                                 .arg(*typed, 0, 'f', 3);
            };
            near("length", extent.width(), length);
            near("width", extent.height(), figures.width);
            near("nose's width at 12 in", nose12, figures.noseWidth12In);
            near("tail's width at 12 in", tail12, figures.tailWidth12In);
            QVERIFY2(qAbs(extent.left) <= 0.01,
                     qPrintable(QStringLiteral("%1: tail's end at %2 mm").arg(reader).arg(extent.left)));
            for (const Station& s : design.stations)
                near("half-width at a station", outline.halfWidthAt(s.at), s.halfWidth);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));

        // With a step of a station's place, the table's second row is that
        // station, rounded to the 0.1 mm it is written to.
        constexpr double WrittenMm = 0.05 + 1e-9;
        for (const Station& s : design.stations) {
            const QList<QByteArray> rows =
                OffsetsTable::csv(OffsetsTable::stations(curve, s.at), Units::Millimetres).split('\n');
            QVERIFY(rows.size() > 2);
            const QList<QByteArray> row = rows[2].split(',');
            QCOMPARE(row.size(), 2);
            QVERIFY2(qAbs(row[0].toDouble() - s.at) <= WrittenMm && qAbs(row[1].toDouble() - s.halfWidth) <= WrittenMm,
                     rows[2].constData());
        }
    }
};

QTEST_MAIN(TestStationExports)
#include "test_station_exports.moc"
