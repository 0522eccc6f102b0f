// SPDX-License-Identifier: GPL-3.0-or-later
// The three export formats read back by independent readers: rsvg-convert
// for SVG, ezdxf for DXF, poppler for PDF. Each must give the board's length
// and width at true size, declare its units and hold a closed outline.
#include "KnownBoards.h"
#include "printing/DxfExport.h"
#include "printing/ExportDrawing.h"
#include "printing/PdfExport.h"
#include "printing/SvgExport.h"
#include "tests/support/DxfOutline.h"
#include "tests/support/DxfReader.h"
#include "tests/support/ExternalTool.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

Q_DECLARE_METATYPE(KnownBoard)
Q_DECLARE_METATYPE(Sliders)
Q_DECLARE_METATYPE(DescriptionLines)

namespace {

constexpr double MmPerPoint = 25.4 / 72;
// Rendered at 1200 dpi a pixel is 0.021 mm: the middle of a line's run of
// ink is found to well within the 0.1 mm that the sizes are checked to.
constexpr int RenderDpi = 1200;
constexpr double MmPerPixel = 25.4 / RenderDpi;

const DescriptionLines Description{QStringLiteral("Board nr 7"), QString(), QStringLiteral("Fish 6'2\" -> 100% wood"),
                                   QStringLiteral("Paulownia, Größe 188")};

void addKnownBoards()
{
    QTest::addColumn<KnownBoard>("board");
    QTest::newRow("default") << DefaultBoard();
    QTest::newRow("every slider moved") << EverySliderMoved();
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

// The pixels of a binary PPM file, one row or one column of them (QImage
// reads no PPM wider than 32767 pixels).
std::vector<QRgb> readPpm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> header = file.read(64).split('\n');
    if (header.size() < 4 || header[0] != "P6")
        return {};
    const QList<QByteArray> size = header[1].split(' ');
    const qint64 pixels = size.value(0).toLongLong() * size.value(1).toLongLong();
    file.seek(header[0].size() + header[1].size() + header[2].size() + 3);
    const QByteArray bytes = file.readAll();
    std::vector<QRgb> line;
    for (qint64 i = 0; i < pixels && 3 * i + 2 < bytes.size(); ++i)
        line.push_back(qRgb(uchar(bytes[3 * i]), uchar(bytes[3 * i + 1]), uchar(bytes[3 * i + 2])));
    return line;
}

// One row or one column of the page, `at` mm from its top or left edge,
// rendered in colour without anti-aliasing, so that a pixel is ink or paper.
std::vector<QRgb> renderLine(const QString& pdf, Qt::Orientation orientation, double at, const QString& prefix,
                             int dpi = RenderDpi)
{
    const QString offset = QString::number(qRound(at / (25.4 / dpi)));
    const QStringList crop = orientation == Qt::Horizontal
                                 ? QStringList{"-x", "0", "-y", offset, "-W", "1000000", "-H", "1"}
                                 : QStringList{"-x", offset, "-y", "0", "-W", "1", "-H", "1000000"};
    const ToolRun render = RunTool(FindTool("pdftoppm", "poppler-utils"),
                                   QStringList{"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no"} + crop +
                                       QStringList{"-singlefile", pdf, prefix});
    if (!render.ok)
        qWarning("pdftoppm: %s", render.err.constData());
    return readPpm(prefix + ".ppm");
}

bool isBlack(QRgb pixel)
{
    return qRed(pixel) <= 100 && qGreen(pixel) <= 100 && qBlue(pixel) <= 100;
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 155 && qGreen(pixel) <= 100 && qBlue(pixel) <= 100;
}

// The runs of pixels of one ink along a rendered line, first and last pixel.
QList<QPair<int, int>> inkRuns(const std::vector<QRgb>& line, bool (*ink)(QRgb))
{
    QList<QPair<int, int>> runs;
    for (int i = 0; i < int(line.size()); ++i) {
        if (!ink(line[i]))
            continue;
        if (!runs.isEmpty() && runs.last().second == i - 1)
            runs.last().second = i;
        else
            runs.append({i, i});
    }
    return runs;
}

double middle(const QPair<int, int>& run)
{
    return (run.first + run.second) / 2.0;
}

// The distance in mm between the middles of the first and the last run of
// black ink along a rendered line; the red centre line is not black.
double blackSpanMm(const std::vector<QRgb>& line)
{
    const QList<QPair<int, int>> runs = inkRuns(line, isBlack);
    if (runs.size() < 2) {
        qWarning("%d runs of ink on a line of %d pixels", int(runs.size()), int(line.size()));
        return -1;
    }
    return (middle(runs.last()) - middle(runs.first())) * MmPerPixel;
}

// Rendered at 4800 dpi a pixel is 0.005 mm, so that the middles of two runs
// of ink are found to well within 0.01 mm of each other.
constexpr int AxisDpi = 4800;

// How far in mm the red centre line lies from the outline's axis along the
// column `at` mm from the page's left edge, read from the rendering alone:
// the axis is half-way between the outline's two sides there, the board
// being symmetric about it at every station. Positive: the line is higher.
double centreLineOffAxisMm(const QString& pdf, double at, const QString& prefix)
{
    const std::vector<QRgb> column = renderLine(pdf, Qt::Vertical, at, prefix, AxisDpi);
    const QList<QPair<int, int>> sides = inkRuns(column, isBlack), centre = inkRuns(column, isRed);
    if (sides.size() < 2 || centre.size() != 1) {
        qWarning("%d runs of black and %d of red at %.1f mm", int(sides.size()), int(centre.size()), at);
        return NAN;
    }
    const double axis = (middle(sides.first()) + middle(sides.last())) / 2;
    return (axis - middle(centre.first())) * 25.4 / AxisDpi;
}

// A shortboard with a tail far wider and squarer than its nose: while the
// centre line was taken between the tail's lower corner and the nose's
// upper one it lay 25 mm below the axis.
Sliders ApartShortboard()
{
    Sliders s{100, 53, 379, 600, 30, 41, 5};
    s.Tail = TailEnd{true, 30, 5, 0, -15};
    return s;
}

// The board as a PDF reader draws it: a row along the centre line crosses
// both ends where they reach farthest (the designs are symmetric end to
// end), the column through the board's middle both sides. The row runs
// half a millimetre above the red centre line, which would hide the ends'
// inner halves; the ends are that close to their extremes there.
void checkRenderedBoard(const QString& pdf, const KnownBoard& board, const QString& prefix)
{
    const double margin = ExportDrawing::MarginMm;
    const double length = blackSpanMm(renderLine(pdf, Qt::Horizontal, margin + board.top - 0.5, prefix));
    const double width = blackSpanMm(renderLine(pdf, Qt::Vertical, margin + board.length() / 2, prefix));
    qInfo("%s: length %.3f mm, width %.3f mm", qPrintable(QFileInfo(pdf).fileName()), length, width);
    QVERIFY2(qAbs(length - board.length()) <= 0.1, qPrintable(QStringLiteral("length %1 mm").arg(length)));
    QVERIFY2(qAbs(width - board.width()) <= 0.1, qPrintable(QStringLiteral("width %1 mm").arg(width)));
}

void checkDescriptionText(const QString& pdf)
{
    const ToolRun text = RunTool(FindTool("pdftotext", "poppler-utils"), {pdf, "-"});
    QVERIFY2(text.ok, text.err.constData());
    for (const QString& line : Description)
        QVERIFY2(QString::fromUtf8(text.out).contains(line), qPrintable(line));
}

// The numbers of an SVG path's data, with its commands.
QStringList pathTokens(const QString& d)
{
    return d.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
}

} // namespace

class TestExportFormats : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void svg_data() { addKnownBoards(); }
    void svg()
    {
        QFETCH(KnownBoard, board);
        const QString file = writeFile(dir_, QStringLiteral("board.svg"),
                                       SvgExport::encode(ExportDrawing(ComputeOutline(board.sliders), Description)));

        // The document: a size in mm, a viewBox in mm with the centre line on
        // y = 0, and the layers as groups with ids.
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&in);
        QStringList groups;
        QString d;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("svg")) {
                QCOMPARE(xml.attributes().value("width").toString(),
                         QString::number(board.length() + 20) + QStringLiteral("mm"));
                QCOMPARE(xml.attributes().value("height").toString(),
                         QString::number(board.width() + 20) + QStringLiteral("mm"));
                const QStringList viewBox = xml.attributes().value("viewBox").toString().split(' ');
                QCOMPARE(viewBox,
                         (QStringList{QString::number(board.left - 10), QString::number(-board.top - 10),
                                      QString::number(board.length() + 20), QString::number(board.width() + 20)}));
            } else if (xml.name() == QLatin1String("g")) {
                groups << xml.attributes().value("id").toString();
            } else if (xml.name() == QLatin1String("path")) {
                d = xml.attributes().value("d").toString();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(groups, (QStringList{"outline", "centre-line", "description"}));
        // One closed path of four cubic Beziers, ending where it starts.
        const QStringList tokens = pathTokens(d);
        QCOMPARE(tokens.size(), 2 + 4 * 6 + 1);
        QCOMPARE(tokens.first(), QStringLiteral("M0"));
        QCOMPARE(tokens.filter(QRegularExpression(QStringLiteral("^C"))).size(), 4);
        QCOMPARE(tokens.last(), QStringLiteral("Z"));
        QCOMPARE(tokens.mid(tokens.size() - 3, 2), (QStringList{"0", tokens[1]}));

        // rsvg-convert draws it on a page of the declared size in mm.
        const QString pdf = dir_.filePath(QStringLiteral("board-svg.pdf"));
        const ToolRun convert =
            RunTool(FindTool("rsvg-convert", "librsvg2-bin"), {"--format=pdf", "--output", pdf, file});
        QVERIFY2(convert.ok, convert.err.constData());
        const QSizeF page = pageSizeMm(pdf);
        qInfo("rsvg-convert: sheet %.2f x %.2f mm", page.width(), page.height());
        QVERIFY2(qAbs(page.width() - (board.length() + 20)) < 0.01, qPrintable(QString::number(page.width())));
        QVERIFY2(qAbs(page.height() - (board.width() + 20)) < 0.01, qPrintable(QString::number(page.height())));
        checkRenderedBoard(pdf, board, dir_.filePath(QStringLiteral("svg-line")));
        checkDescriptionText(pdf);
    }

    void dxf_data() { addKnownBoards(); }
    void dxf()
    {
        QFETCH(KnownBoard, board);
        const QString file = writeFile(dir_, QStringLiteral("board.dxf"),
                                       DxfExport::encode(ExportDrawing(ComputeOutline(board.sliders), Description)));
        ToolRun read;
        const QJsonObject found = ReadDxf(file, &read);
        QVERIFY2(read.ok, read.err.constData());

        QCOMPARE(found["version"].toString(), QStringLiteral("AC1015"));
        QCOMPARE(found["insunits"].toInt(), 4); // millimetres
        QCOMPARE(found["measurement"].toInt(), 1);
        QVERIFY2(found["errors"].toArray().isEmpty(), QJsonDocument(found["errors"].toArray()).toJson().constData());
        for (const char* layer : {"OUTLINE", "CENTRELINE", "DESCRIPTION"})
            QVERIFY2(found["layers"].toArray().contains(QString::fromLatin1(layer)), layer);

        std::vector<QPointF> outline;
        QLineF centreLine;
        QStringList texts;
        for (const QJsonValue& value : found["entities"].toArray()) {
            const QJsonObject entity = value.toObject();
            const QString type = entity["type"].toString(), layer = entity["layer"].toString();
            if (type == "LWPOLYLINE" && layer == "OUTLINE") {
                QVERIFY2(outline.empty(), "one outline");
                QVERIFY(entity["closed"].toBool());
                outline = DxfPoints(entity["points"]);
            } else if (type == "LINE" && layer == "CENTRELINE") {
                const std::vector<QPointF> ends = DxfPoints(entity["points"]);
                centreLine = QLineF(ends[0], ends[1]);
            } else if (type == "TEXT" && layer == "DESCRIPTION") {
                texts << entity["text"].toString();
            } else {
                QFAIL(qPrintable(type + " on " + layer));
            }
        }
        QVERIFY(outline.size() >= 4);
        double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
        for (const QPointF& p : outline) {
            left = qMin(left, p.x());
            right = qMax(right, p.x());
            bottom = qMin(bottom, p.y());
            top = qMax(top, p.y());
        }
        qInfo("ezdxf: length %.3f mm, width %.3f mm, %d vertices", right - left, top - bottom, int(outline.size()));
        QVERIFY2(qAbs((right - left) - board.length()) <= 0.1, qPrintable(QString::number(right - left)));
        QVERIFY2(qAbs((top - bottom) - board.width()) <= 0.1, qPrintable(QString::number(top - bottom)));
        const double deviation = Deviation(outline, TrueOutline(board.sliders));
        QVERIFY2(deviation <= 0.05, qPrintable(QStringLiteral("%1 mm from the true curve").arg(deviation)));

        // The centre line on y = 0 from the left corners to the right ones;
        // the lower side below it, y growing upwards.
        QCOMPARE(centreLine, QLineF(0, 0, (500 + board.sliders.LengthExtra) * 2.0, 0));
        QVERIFY(outline.front().y() < 0);
        QCOMPARE(texts, (QStringList{Description[0], Description[2], Description[3]}));
    }

    void pdf_data() { addKnownBoards(); }
    void pdf()
    {
        QFETCH(KnownBoard, board);
        const QString file = writeFile(dir_, QStringLiteral("board.pdf"),
                                       PdfExport::encode(ExportDrawing(ComputeOutline(board.sliders), Description)));
        const ToolRun info = RunTool(FindTool("pdfinfo", "poppler-utils"), {file});
        QVERIFY2(info.ok, info.err.constData());
        QVERIFY(QString(info.out).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        // The board and 10 mm all round, made up to whole points.
        const QSizeF page = pageSizeMm(file);
        qInfo("pdfinfo: sheet %.2f x %.2f mm", page.width(), page.height());
        QVERIFY2(page.width() >= board.length() + 20 && page.width() < board.length() + 20 + MmPerPoint,
                 qPrintable(QString::number(page.width())));
        QVERIFY2(page.height() >= board.width() + 20 && page.height() < board.width() + 20 + MmPerPoint,
                 qPrintable(QString::number(page.height())));
        checkRenderedBoard(file, board, dir_.filePath(QStringLiteral("pdf-line")));
        checkDescriptionText(file);
    }

    // A DXF file of ours needs nothing mended: ezdxf's recovery, which a
    // damaged file passes through, finds every object owned and nothing to
    // fix, with a description and without one.
    void dxfNeedsNoMending_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<DescriptionLines>("description");
        QTest::newRow("default") << DefaultBoard().sliders << Description;
        QTest::newRow("ends apart") << ApartShortboard() << Description;
        QTest::newRow("no description") << EverySliderMoved().sliders << DescriptionLines{};
    }
    void dxfNeedsNoMending()
    {
        QFETCH(Sliders, sliders);
        QFETCH(DescriptionLines, description);
        const QString file = writeFile(dir_, QStringLiteral("mended.dxf"),
                                       DxfExport::encode(ExportDrawing(ComputeOutline(sliders), description)));
        ToolRun read;
        const QJsonObject found = ReadDxf(file, &read);
        QVERIFY2(read.ok, read.err.constData());
        const QJsonArray mended = found["mended"].toArray();
        QVERIFY2(mended.isEmpty(), QJsonDocument(mended).toJson().constData());
    }

    // The centre line a CNC or laser user lines the blank up on is the
    // outline's axis in every format, also while nose and tail differ:
    // checked across the board at a quarter, the middle and three quarters
    // of its length, as each format's reader finds line and outline.
    void centreLineOnTheAxisWithEndsApart_data()
    {
        QTest::addColumn<QString>("format");
        for (const char* format : {"svg", "dxf", "pdf"})
            QTest::newRow(format) << QString::fromLatin1(format);
    }
    void centreLineOnTheAxisWithEndsApart()
    {
        QFETCH(QString, format);
        const ExportDrawing drawing(ComputeOutline(ApartShortboard()), Description);
        const ExportDrawing::Extent board = drawing.bounds(), sheet = drawing.sheet();
        const QString name = QStringLiteral("apart.") + format;
        const std::array<double, 3> stations{board.width() / 4, board.width() / 2, board.width() * 3 / 4};
        if (format == QLatin1String("dxf")) {
            const std::optional<DxfOutline> outline = ReadDxfOutline(writeFile(dir_, name, DxfExport::encode(drawing)));
            QVERIFY(outline);
            const QJsonObject found = ReadDxf(dir_.filePath(name));
            QLineF line;
            for (const QJsonValue& value : found["entities"].toArray()) {
                if (value["type"] == "LINE" && value["layer"] == "CENTRELINE") {
                    const std::vector<QPointF> ends = DxfPoints(value["points"]);
                    line = QLineF(ends[0], ends[1]);
                }
            }
            QVERIFY(!line.isNull());
            for (double station : stations) {
                const std::vector<double> ys = outline->crossings(outline->extent().left + station);
                QVERIFY(ys.size() >= 2);
                const double axis =
                    (*std::min_element(ys.begin(), ys.end()) + *std::max_element(ys.begin(), ys.end())) / 2;
                const double x = outline->extent().left + station;
                const double y = line.y1() + (x - line.x1()) * (line.y2() - line.y1()) / (line.x2() - line.x1());
                qInfo("ezdxf at %.1f mm: axis %.4f mm, centre line %.4f mm", station, axis, y);
                QVERIFY2(qAbs(axis) <= 0.01, qPrintable(QString::number(axis))); // the outline about y = 0
                QVERIFY2(qAbs(y - axis) <= 0.01, qPrintable(QString::number(y - axis)));
            }
            return;
        }
        QString pdf;
        if (format == QLatin1String("pdf")) {
            pdf = writeFile(dir_, name, PdfExport::encode(drawing));
        } else {
            const QString svg = writeFile(dir_, name, SvgExport::encode(drawing));
            pdf = dir_.filePath(QStringLiteral("apart-svg.pdf"));
            const ToolRun convert =
                RunTool(FindTool("rsvg-convert", "librsvg2-bin"), {"--format=pdf", "--output", pdf, svg});
            QVERIFY2(convert.ok, convert.err.constData());
        }
        for (double station : stations) {
            const double off =
                centreLineOffAxisMm(pdf, board.left - sheet.left + station, dir_.filePath(format + "-column"));
            qInfo("%s at %.1f mm: centre line %.4f mm off the axis", qPrintable(format), station, off);
            QVERIFY2(qAbs(off) <= 0.01, qPrintable(QString::number(off)));
        }
    }
};

QTEST_MAIN(TestExportFormats)
#include "test_export_formats.moc"
