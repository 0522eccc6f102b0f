// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfSheets.h"

#include <QDir>
#include <QLineF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <map>

QString Tool(const char* name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty())
        qFatal("%s not found: install poppler-utils to run this test", name);
    return path;
}

QByteArray Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

int PageCount(const QString& pdf)
{
    const QString info = QString::fromUtf8(Run(Tool("pdfinfo"), {pdf}));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return QString::fromUtf8(Run(Tool("pdftotext"), {"-f", number, "-l", number, "-layout", pdf, "-"}));
}

// A rendered area of a page at `dpi`, in pixels from the paper's top left
// corner, with anti-aliasing off so that a pixel is either ink or paper; in
// grey, or in colour where `colour`.
QImage RenderArea(const QString& pdf, int page, int dpi, const QRect& area, const QString& prefix, bool colour)
{
    const QString number = QString::number(page);
    QStringList arguments{"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-f", number, "-l", number};
    arguments << "-x" << QString::number(area.x()) << "-y" << QString::number(area.y()) << "-W"
              << QString::number(area.width()) << "-H" << QString::number(area.height());
    if (!colour)
        arguments << "-gray";
    Run(Tool("pdftoppm"), arguments << "-singlefile" << pdf << prefix);
    return colour ? QImage(prefix + ".ppm").convertToFormat(QImage::Format_RGB32)
                  : QImage(prefix + ".pgm").convertToFormat(QImage::Format_Grayscale8);
}

// Black ink, not the grey of the dashed lines nor the red of the centre line.
bool Black(const QImage& image, int x, int y)
{
    return image.constScanLine(y)[x] < 64;
}

// The registration crosses in an image, in pixels of the image, top to
// bottom: a black upright stroke between 4 and 8 mm long (a cross's arms
// are 3 mm), its middle on a black stroke across at least 2 mm each way.
QList<QPointF> FindCrosses(const QImage& image, int dpi)
{
    const double mm = dpi / 25.4;
    struct Stroke {
        int x, top, bottom; // the last column, the rows it covers
        double columns = 0, sumX = 0, sumY = 0;
    };
    QList<Stroke> strokes;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height();) {
            if (!Black(image, x, y)) {
                ++y;
                continue;
            }
            const int top = y;
            while (y < image.height() && Black(image, x, y))
                ++y;
            if (y - top < 4 * mm || y - top > 8 * mm)
                continue;
            // A column of a stroke already seen, or a new stroke.
            auto stroke = std::find_if(strokes.begin(), strokes.end(),
                                       [&](const Stroke& s) { return s.x == x - 1 && s.top < y && top < s.bottom; });
            if (stroke == strokes.end())
                stroke = strokes.insert(strokes.end(), Stroke{x, top, y});
            stroke->x = x;
            stroke->columns += 1;
            stroke->sumX += x + 0.5;
            stroke->sumY += (top + y) / 2.0;
        }
    }
    QList<QPointF> crosses;
    for (const Stroke& s : strokes) {
        const QPointF centre(s.sumX / s.columns, s.sumY / s.columns);
        bool across = true;
        for (int x = int(centre.x() - 2 * mm); x <= int(centre.x() + 2 * mm) && across; ++x)
            across = x >= 0 && x < image.width() && Black(image, x, int(centre.y()));
        if (across)
            crosses << centre;
    }
    std::sort(crosses.begin(), crosses.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    return crosses;
}

// The red of the centre line.
bool Red(const QImage& image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

// Runs of black along a row, given as the x of every black pixel: pixels
// at most one apart belong to the same run.
QList<QPair<double, double>> Runs(QList<double> ink)
{
    std::sort(ink.begin(), ink.end());
    QList<QPair<double, double>> runs;
    for (double x : ink) {
        if (!runs.isEmpty() && x - runs.last().second <= 1.5)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

QSizeF CalibrationLines(const QString& pdf, const QRect& printable, const QString& scratch)
{
    // The longest run of ink from first to last along a few rows (or
    // columns) about the middle of the printable area: the texts interrupt
    // the line, the marks at its ends stand across it.
    const auto longest = [&](bool across) {
        int most = 0;
        for (int offset = -3; offset <= 3; ++offset) {
            const QRect area = across ? QRect(0, printable.center().y() + offset, 100000, 1)
                                      : QRect(printable.center().x() + offset, 0, 1, 100000);
            const QImage image = RenderArea(pdf, 1, kDotsPerInch, area, QDir(scratch).filePath("line"));
            const int length = across ? image.width() : image.height();
            int first = -1, last = -1;
            for (int i = 0; i < length; ++i)
                if (across ? Black(image, i, 0) : Black(image, 0, i)) {
                    first = first < 0 ? i : first;
                    last = i;
                }
            if (first >= 0)
                most = std::max(most, last - first + 1);
        }
        return most * 25.4 / kDotsPerInch;
    };
    return {longest(true), longest(false)};
}

LaidTogether LayTogether(const QString& pdf, const QRect& printable, int pageWidth, int pageHeight, int columns,
                         int rows, const QString& scratch, bool stations)
{
    const auto failed = [](const QString& fault) { return LaidTogether{0, 0, fault, {}, 0}; };
    // The page of the file that holds each sheet, by its label: sheets with
    // nothing to cut are not in the file.
    std::map<std::pair<int, int>, int> pages;
    const QRegularExpression label(QStringLiteral("Page (\\d+)(?:, row (\\d+))?"));
    for (int page = 1, count = PageCount(pdf); page <= count; ++page)
        if (const QRegularExpressionMatch m = label.match(PageText(pdf, page)); m.hasMatch())
            pages[{m.captured(1).toInt(), m.hasCaptured(2) ? m.captured(2).toInt() : 1}] = page;
    const auto fileFor = [&](QPoint sheet) { return pages.at({sheet.x(), sheet.y()}); };
    const int overlap = pageWidth / 20;
    const int strip = pageWidth / 16; // the overlap and a little more
    const QRect left(printable.left(), printable.top(), strip, printable.height());
    const QRect right(printable.right() + 1 - strip, printable.top(), strip, printable.height());
    const QRect top(printable.left(), printable.top(), printable.width(), strip);
    const QRect bottom(printable.left(), printable.bottom() + 1 - strip, printable.width(), strip);
    // The crosses in an area of a sheet, in pixels of the page, in order
    // along the strip.
    const auto crossesOn = [&](QPoint sheet, const QRect& area) {
        const QImage image = RenderArea(pdf, fileFor(sheet), kDotsPerInch, area, QDir(scratch).filePath("strip"));
        QList<QPointF> crosses = FindCrosses(image, kDotsPerInch);
        for (QPointF& cross : crosses)
            cross += area.topLeft();
        if (area.width() > area.height())
            std::sort(crosses.begin(), crosses.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
        return crosses;
    };
    // Where sheet b lies from sheet a, cross on cross in the strip they
    // share: one sheet less the overlap away, to a dot. What does not
    // hold is said in `fault`.
    QList<QPointF> centreCrosses;
    QString fault;
    const auto shift = [&](QPoint a, const QRect& stripOfA, QPoint b, const QRect& stripOfB, QPointF due) {
        const QList<QPointF> mine = crossesOn(a, stripOfA), theirs = crossesOn(b, stripOfB);
        const QString pair =
            QStringLiteral("Page %1, row %2 and Page %3, row %4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
        if (mine.size() != 3 || theirs.size() != 3) {
            fault = QStringLiteral("%1: %2 and %3 crosses").arg(pair).arg(mine.size()).arg(theirs.size());
            return due;
        }
        const QPointF by = mine[0] - theirs[0];
        for (int i = 1; i < 3; ++i)
            if (QLineF(mine[i] - theirs[i], by).length() > 1)
                fault = QStringLiteral("%1: cross %2 lies apart").arg(pair).arg(i);
        if (QLineF(by, due).length() > 1)
            fault = QStringLiteral("%1: (%2, %3) apart").arg(pair).arg(by.x()).arg(by.y());
        if (a.y() == b.y() && centreCrosses.isEmpty())
            centreCrosses = mine;
        return by;
    };

    // The first row, Page 1 at the origin.
    std::map<std::pair<int, int>, QPointF> origin{{{1, 1}, QPointF(0, 0)}};
    for (int page = 1; page < columns; ++page) {
        origin[{page + 1, 1}] =
            origin[{page, 1}] + shift({page, 1}, right, {page + 1, 1}, left, QPointF(pageWidth - overlap, 0));
        if (!fault.isEmpty())
            return failed(fault);
    }

    // Along the centre line, at the level of the middle crosses: the
    // ends of the board are the first and the last stroke of the
    // outline's 8-dot pen; the red centre line runs between the corners.
    if (centreCrosses.size() != 3)
        return failed(QStringLiteral("no crosses across the first row"));
    const int centre = qRound(centreCrosses[1].y());
    QList<double> ink;
    for (int page = 1; page <= columns; ++page) {
        const QImage line = RenderArea(pdf, fileFor({page, 1}), kDotsPerInch, QRect(0, centre, 100000, 1),
                                       QDir(scratch).filePath("row"));
        for (int x = 0; x < line.width(); ++x)
            if (Black(line, x, 0))
                ink << origin[{page, 1}].x() + x + 0.5;
    }
    QList<QPair<double, double>> ends = Runs(ink);
    ends.removeIf([](const QPair<double, double>& run) { return qAbs(run.second - run.first + 1 - 8) > 1; });
    if (ends.size() < 2)
        return failed(QStringLiteral("no ends of the board along the centre line"));
    const double leftTip = (ends.first().first + ends.first().second) / 2;
    const double rightTip = (ends.last().first + ends.last().second) / 2;
    const double lengthMm = (rightTip - leftTip) * 25.4 / kDotsPerInch;
    QList<double> stationsMm;
    if (stations) {
        // On the centre line and 2 mm above it, on the ticks' arms: a
        // registration cross's arm across the centre line hides a tick
        // that falls within it, and the cut line hides one close to a tip
        // above it.
        QList<double> blue;
        for (int row : {centre, centre - qRound(2 * kDotsPerInch / 25.4)})
            for (int page = 1; page <= columns; ++page) {
                const QImage line = RenderArea(pdf, fileFor({page, 1}), kDotsPerInch, QRect(0, row, 100000, 1),
                                               QDir(scratch).filePath("ticks"), true);
                for (int x = 0; x < line.width(); ++x)
                    if (const QRgb pixel = line.pixel(x, 0); qBlue(pixel) > 150 && qRed(pixel) < 100)
                        blue << origin[{page, 1}].x() + x + 0.5;
            }
        for (const auto& run : Runs(blue))
            stationsMm << ((run.first + run.second) / 2 - leftTip) * 25.4 / kDotsPerInch;
    }

    // Across the board 25 mm right of its middle, where the sides lie
    // within 0.05 mm of their widest, or where that place falls in the
    // strips two sheets share, 20 mm on and on until it is clear of them:
    // the sheet of the first row that holds that place clear of its
    // strips, and the one below it.
    double past = 25, across = 0;
    int page = 1;
    for (;; past += 20) {
        across = (leftTip + rightTip) / 2 + past * kDotsPerInch / 25.4;
        page = 1;
        while (page < columns && across - origin[{page, 1}].x() > printable.right() - strip)
            ++page;
        const double fromEdge = across - origin[{page, 1}].x();
        if (fromEdge > printable.left() + strip && fromEdge <= printable.right() - strip)
            break;
        if (past >= 85)
            return failed(QStringLiteral("the widest place lies in a strip"));
    }
    for (int row = 1; row < rows; ++row) {
        origin[{page, row + 1}] =
            origin[{page, row}] + shift({page, row}, bottom, {page, row + 1}, top, QPointF(0, pageHeight - overlap));
        if (!fault.isEmpty())
            return failed(fault);
    }
    double centreLine = NAN, rail = -INFINITY;
    for (int row = 1; row <= rows; ++row) {
        const QPointF at = origin[{page, row}];
        const int x = qRound(across - at.x());
        const QImage column = RenderArea(pdf, fileFor({page, row}), kDotsPerInch, QRect(x, 0, 1, 100000),
                                         QDir(scratch).filePath("col"), true);
        QList<double> red, black;
        for (int y = 0; y < column.height(); ++y) {
            if (Red(column, 0, y))
                red << at.y() + y + 0.5;
            if (qGray(column.pixel(0, y)) < 64)
                black << at.y() + y + 0.5;
        }
        for (const auto& run : Runs(red))
            centreLine = (run.first + run.second) / 2;
        for (const auto& run : Runs(black))
            if (qAbs(run.second - run.first + 1 - 8) <= 1)
                rail = std::max(rail, (run.first + run.second) / 2);
    }
    if (std::isnan(centreLine) || !std::isfinite(rail))
        return failed(QStringLiteral("no centre line or rail across the widest place"));
    return {lengthMm,
            2 * (rail - centreLine) * 25.4 / kDotsPerInch,
            {},
            stationsMm,
            (across - leftTip) * 25.4 / kDotsPerInch};
}
