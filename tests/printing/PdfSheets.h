// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages of a full-size print read back from its PDF file with poppler,
// as a user would lay the printed sheets together.
#include <QImage>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>

// The resolution of the printer's PDF output: a pixel is a dot.
constexpr int kDotsPerInch = 1200;

// poppler's tools, found on the PATH; a missing one ends the test.
QString Tool(const char* name);
QByteArray Run(const QString& program, const QStringList& arguments);
int PageCount(const QString& pdf);
QString PageText(const QString& pdf, int page);

// A rendered area of a page at `dpi`, in pixels from the paper's top left
// corner, with anti-aliasing off so that a pixel is either ink or paper; in
// grey, or in colour where `colour`. `prefix` names the image file.
QImage RenderArea(const QString& pdf, int page, int dpi, const QRect& area, const QString& prefix, bool colour = false);

// Black ink, not the grey of the dashed lines nor the red of the centre line.
bool Black(const QImage& image, int x, int y);
// The red of the centre line.
bool Red(const QImage& image, int x, int y);

// The registration crosses in an image, in pixels of the image, top to
// bottom: a black upright stroke between 4 and 8 mm long (a cross's arms
// are 3 mm), its middle on a black stroke across at least 2 mm each way.
QList<QPointF> FindCrosses(const QImage& image, int dpi);

// Runs of black along a row, given as the x of every black pixel: pixels
// at most one apart belong to the same run.
QList<QPair<double, double>> Runs(QList<double> ink);

// The centre lines of the calibration page (page 1 of `pdf`) as a ruler
// measures them, end to end, in millimetres: the one across the printable
// area `printable` (in dots of the paper) as the width, the one down it as
// the height. `scratch` is a folder for the rendered images.
QSizeF CalibrationLines(const QString& pdf, const QRect& printable, const QString& scratch);

// The board's size on the sheets of `pdf` laid together by the crosses that
// neighbours share, across the first row and down where the board is
// widest: its length along the centre line, tip to tip, and its width,
// twice the distance from the centre line to the rail, 25 mm right of its
// middle (or farther on, clear of the strips sheets share, as told in
// `widthAtMm`, from the left tip). The file holds `rows` rows of `columns`
// sheets, row by row from the top, each from Page `columns` down to Page 1,
// printed at kDotsPerInch on a printable area `printable` (in dots of the
// paper) of `pageWidth` x `pageHeight` dots. Neighbours must lie one sheet
// less the overlap apart, to a dot; what does not hold is told in `fault`.
// `scratch` is a folder for the rendered images.
// Where `stations`, also the places of the stations' blue ticks across the
// centre line, read on it and 2 mm above it, from the left tip, in
// millimetres.
struct LaidTogether {
    double lengthMm = 0;
    double widthMm = 0;
    QString fault;
    QList<double> stationsMm;
    double widthAtMm = 0;
};
LaidTogether LayTogether(const QString& pdf, const QRect& printable, int pageWidth, int pageHeight, int columns,
                         int rows, const QString& scratch, bool stations = false);
