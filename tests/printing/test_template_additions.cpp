// SPDX-License-Identifier: GPL-3.0-or-later
// What a print can add to its sheets or leave out: the stations along the
// centre line, the line on Page 1 that tells how the sheets lie together,
// and the clean template without hatching and control-point lines.
#include "KnownBoards.h"
#include "RecordedJob.h"
#include "tests/design/ShaperBoards.h"

#include "design/BoardCurve.h"
#include "printing/AssemblyMap.h"
#include "printing/Stations.h"

#include <QTest>
#include <cmath>

Q_DECLARE_METATYPE(Sliders)
Q_DECLARE_METATYPE(Units)

namespace {

// Straight ends and sides whose control points lie at thirds: along the
// 1200 mm between the ends a side runs evenly, x = 1200 t mm, and lies
// 2 (70 + 3 x 40 t (1 - t)) mm from the centre line.
Sliders EvenSides()
{
    return Shape(0, 40, 100, 0, 0, 0);
}
double EvenSidesHalfWidth(double station)
{
    const double t = station / 1200;
    return 2 * (70 + 120 * t * (1 - t));
}

// The farthest the sampled true outline reaches from the centre line
// `station` mm from its left end, between neighbouring samples.
double SampledHalfWidth(const std::vector<QPointF>& curve, double station)
{
    double left = INFINITY;
    for (const QPointF& p : curve)
        left = std::min(left, p.x());
    const double x = left + station;
    double farthest = 0;
    for (size_t i = 0; i < curve.size(); ++i) {
        const QPointF a = curve[i], b = curve[(i + 1) % curve.size()];
        if ((a.x() - x) * (b.x() - x) <= 0 && a.x() != b.x())
            farthest = std::max(farthest, std::abs(a.y() + (x - a.x()) * (b.y() - a.y()) / (b.x() - a.x())));
    }
    return farthest;
}

// "19 5/8\"", "3\"" or "1/2\"" in inches.
double Inches(const QString& text)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)?(?: ?(\\d+)/(\\d+))?\"$")).match(text);
    if (!m.hasMatch())
        return NAN;
    return m.captured(1).toDouble() +
           (m.captured(3).isEmpty() ? 0 : m.captured(2).toDouble() / m.captured(3).toDouble());
}

// A station as found on a sheet: its tick and the two lines beside it.
struct DrawnStation {
    Drawn tick;
    QString distance;
    QString halfWidth;
};

// The ticks: lines down in neither the cut line's black nor the centre
// line's red nor the grey of the edge lines, each followed by its caption.
std::vector<DrawnStation> StationsOn(const std::vector<Drawn>& page)
{
    std::vector<DrawnStation> found;
    for (size_t i = 0; i + 2 < page.size(); ++i) {
        const Drawn& d = page[i];
        if (d.kind == Drawn::Line && d.points[0].X == d.points[1].X && d.pen.Color != clBlack && d.pen.Color != clRed &&
            d.pen.Color != 0x909090)
            found.push_back({d, page[i + 1].text, page[i + 2].text});
    }
    return found;
}

PrintOptions WithStations(Units units)
{
    PrintOptions options;
    options.stations = true;
    options.units = units;
    return options;
}

// A page's drawing without the black lines of the construction pens: the
// control-point lines (2 dots) and the hatching (4 dots).
QStringList WithoutConstruction(const std::vector<Drawn>& page)
{
    QStringList out;
    for (const Drawn& d : page)
        if (!(d.kind == Drawn::Line && d.pen.Color == clBlack && (d.pen.Width == 2 || d.pen.Width == 4)))
            out << Describe(d);
    return out;
}

} // namespace

class TestTemplateAdditions : public QObject {
    Q_OBJECT

private slots:
    // Every 100 mm or 3 inches from the left end, strictly between the
    // ends, with the true half-width there: worked out by hand for even
    // sides, sampled from the Bernstein form of the curve for the others.
    void stationsAlongTheBoard_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<Units>("units");
        QTest::addColumn<int>("count");
        QTest::newRow("even sides, 1200 mm, mm") << EvenSides() << Units::Millimetres << 11;
        QTest::newRow("even sides, 1200 mm, inches") << EvenSides() << Units::Inches << 15;
        QTest::newRow("shortboard, 1881 mm, mm") << Shortboard() << Units::Millimetres << 18;
        QTest::newRow("shortboard, 1881 mm, inches") << Shortboard() << Units::Inches << 24;
        // The tips reach 3/4 of 30 units past the corners at each end.
        QTest::newRow("every slider moved, 1490 mm, mm") << EverySliderMoved().sliders << Units::Millimetres << 14;
    }
    void stationsAlongTheBoard()
    {
        QFETCH(Sliders, sliders);
        QFETCH(Units, units);
        QFETCH(int, count);
        const double step = units == Units::Inches ? 76.2 : 100;
        const std::vector<QPointF> curve = TrueOutline(sliders);

        const std::vector<Station> stations = Stations::along(BoardCurve(ComputeOutline(sliders)), units);

        QCOMPARE(int(stations.size()), count);
        for (int k = 1; k <= count; ++k) {
            const Station& station = stations[k - 1];
            QCOMPARE(station.at, k * step);
            const double expected =
                sliders == EvenSides() ? EvenSidesHalfWidth(k * step) : SampledHalfWidth(curve, k * step);
            QVERIFY2(
                std::abs(station.halfWidth - expected) < 0.01,
                qPrintable(QStringLiteral("%1 mm: %2, not %3").arg(k * step).arg(station.halfWidth).arg(expected)));
        }
    }

    // On the sheets: each station's tick once at its place along the
    // board, measured from the left end on paper, across the centre line,
    // in a thin pen of its own colour; its distance and half-width beside
    // it; and the cut line drawn again over the captions. A4 portrait at
    // 200 mm: 9583 / 200 dots a millimetre.
    void stationsOnTheSheets_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<Units>("units");
        QTest::addColumn<QStringList>("distances");
        QTest::newRow("even sides, mm") << EvenSides() << Units::Millimetres
                                        << QStringList{"100.0 mm", "200.0 mm",  "300.0 mm", "400.0 mm",
                                                       "500.0 mm", "600.0 mm",  "700.0 mm", "800.0 mm",
                                                       "900.0 mm", "1000.0 mm", "1100.0 mm"};
        QTest::newRow("even sides, inches")
            << EvenSides() << Units::Inches
            << QStringList{"3\"",    "6\"",    "9\"",    "1' 0\"", "1' 3\"", "1' 6\"", "1' 9\"", "2' 0\"",
                           "2' 3\"", "2' 6\"", "2' 9\"", "3' 0\"", "3' 3\"", "3' 6\"", "3' 9\""};
        // Two rows of sheets; the left end bows 61.5 mm past the corners.
        QStringList shortboard;
        for (int mm = 100; mm < 1881; mm += 100)
            shortboard << QStringLiteral("%1.0 mm").arg(mm);
        QTest::newRow("shortboard, mm") << Shortboard() << Units::Millimetres << shortboard;
    }
    void stationsOnTheSheets()
    {
        QFETCH(Sliders, sliders);
        QFETCH(Units, units);
        QFETCH(QStringList, distances);
        const double dotsPerMm = 9583 / 200.0;
        const double step = units == Units::Inches ? 76.2 : 100;
        const auto printer = RecordJob(A4Portrait(), sliders, false, WithStations(units));

        // Each tick on paper, in dots from the left corners (P0) of the
        // outline on its sheet, with its captions: a tick in a shared strip
        // is on both sheets.
        std::map<int, std::pair<QString, QString>> ticks;
        double leftEnd = INFINITY; // from the left corners
        for (const auto& page : printer->pages) {
            const std::vector<TPoint> outline = OutlineOf(page);
            for (int segment = 0; segment < 4; ++segment)
                for (int i = 0; i <= 4000; ++i)
                    leftEnd = std::min(leftEnd, PointOf(outline, segment, i / 4000.0).x() - outline[0].X);
            const int centre = CentreLineOf(page).value();
            const std::vector<DrawnStation> stations = StationsOn(page);
            for (const DrawnStation& s : stations) {
                QVERIFY(s.tick.pen.Width < OutlinePenWidth);
                QVERIFY(s.tick.points[0].Y < centre && s.tick.points[1].Y > centre);
                const int x = s.tick.points[0].X;
                if (x < 0 || x >= 9583)
                    continue;
                const auto [known, added] = ticks.insert({x - outline[0].X, {s.distance, s.halfWidth}});
                QVERIFY(added || known->second == std::make_pair(s.distance, s.halfWidth));
            }
            // Nothing drawn after the captions hides the cut line: it is drawn again.
            if (!stations.empty()) {
                const auto last = std::find_if(page.rbegin(), page.rend(), [](const Drawn& d) {
                    return d.kind == Drawn::Text && d.text.startsWith(QStringLiteral("half-width "));
                });
                const auto outlineAfter = std::find_if(page.rbegin(), last, [](const Drawn& d) {
                    return d.kind == Drawn::Bezier && d.pen.Color == clBlack && d.pen.Width == OutlinePenWidth;
                });
                QVERIFY(outlineAfter != last);
            }
        }

        QCOMPARE(int(ticks.size()), distances.size());
        const std::vector<QPointF> curve = TrueOutline(sliders);
        int k = 1;
        for (const auto& [x, caption] : ticks) {
            QVERIFY2(std::abs(x - leftEnd - k * step * dotsPerMm) <= 1.5,
                     qPrintable(QStringLiteral("tick %1 at %2").arg(k).arg(x - leftEnd)));
            QCOMPARE(caption.first, distances[k - 1]);
            QVERIFY(caption.second.startsWith(QStringLiteral("half-width ")));
            const QString value = caption.second.mid(11);
            const double expected =
                sliders == EvenSides() ? EvenSidesHalfWidth(k * step) : SampledHalfWidth(curve, k * step);
            if (units == Units::Inches)
                QVERIFY2(std::abs(Inches(value) * 25.4 - expected) <= 25.4 / 32 + 0.01,
                         qPrintable(QStringLiteral("%1 at %2: %3").arg(value).arg(k).arg(expected)));
            else
                QVERIFY2(value.endsWith(QStringLiteral(" mm")) &&
                             std::abs(value.chopped(3).toDouble() - expected) <= 0.06,
                         qPrintable(value));
            ++k;
        }
    }

    // The clean template draws every sheet as the full one does but for
    // the five control-point lines and the sixty hatching lines.
    void cleanTemplateLeavesOutOnlyTheConstruction_data()
    {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<Sliders>("sliders");
        QTest::newRow("default board, one row") << A4Portrait() << Sliders{};
        QTest::newRow("shortboard, two rows") << A4Landscape() << Shortboard();
    }
    void cleanTemplateLeavesOutOnlyTheConstruction()
    {
        QFETCH(Paper, paper);
        QFETCH(Sliders, sliders);
        PrintOptions clean;
        clean.constructionLines = false;
        const auto full = RecordJob(paper, sliders);
        const auto cleaned = RecordJob(paper, sliders, false, clean);

        QCOMPARE(cleaned->pages.size(), full->pages.size());
        for (size_t i = 0; i < full->pages.size(); ++i) {
            QCOMPARE(Describe(cleaned->pages[i]), WithoutConstruction(full->pages[i]));
            QCOMPARE(Describe(full->pages[i]).size() - WithoutConstruction(full->pages[i]).size(), 65);
        }
    }

    // The line on Page 1 of the top row, under its label; nothing else
    // on any sheet changes.
    void assemblyLineOnPage1_data()
    {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("notPrinted"); // under the tape's line
        QTest::newRow("one row") << A4Portrait() << Sliders{}
                                 << "Lay the 8 sheets side by side: Page 1 at the left to Page 8 at the right."
                                 << "";
        QTest::newRow("two rows") << A4Portrait() << Shortboard()
                                  << "Lay the 19 sheets in 2 rows of 11, 3 left out: Page 1 at the left to Page 11 "
                                     "at the right, row 1 at the top to row 2 at the bottom."
                                  << "Pages 1, 10 and 11 of row 2 are not printed: nothing to cut.";
    }
    void assemblyLineOnPage1()
    {
        QFETCH(Paper, paper);
        QFETCH(Sliders, sliders);
        QFETCH(QString, line);
        QFETCH(QString, notPrinted);
        PrintOptions withMap;
        withMap.assemblyMap = true;
        const auto plain = RecordJob(paper, sliders);
        const auto mapped = RecordJob(paper, sliders, false, withMap);

        QCOMPARE(mapped->pages.size(), plain->pages.size());
        for (size_t i = 0; i < plain->pages.size(); ++i) {
            QStringList added = Describe(mapped->pages[i]);
            for (const QString& d : Describe(plain->pages[i]))
                added.removeOne(d);
            const QPoint place = PlaceOf(LabelOf(plain->pages[i]));
            // The label at (100, 100) is 100 dots high.
            QStringList expected;
            if (place == QPoint(1, 1)) {
                expected << QStringLiteral("text (100,250) \"%1\"").arg(line);
                if (!notPrinted.isEmpty())
                    expected << QStringLiteral("text (100,550) \"%1\"").arg(notPrinted);
            }
            QCOMPARE(added, expected);
            QCOMPARE(Describe(mapped->pages[i]).size(), Describe(plain->pages[i]).size() + added.size());
        }
    }

    // The map a preview shows, of the sheets laid out for the printer's
    // paper, and where each sheet comes in the job.
    void assemblyMap()
    {
        SheetGrid oneRow;
        oneRow.printed = 3;
        QCOMPARE(AssemblyMap::grid(oneRow), QStringList{"Page 1 | Page 2 | Page 3"});
        QCOMPARE(AssemblyMap::count(oneRow), QStringLiteral("3 sheets"));

        const auto printer = RecordJob(A4Landscape(), Shortboard());
        const MemoryView boxes(A4Landscape().widthMm, A4Landscape().heightMm);
        const SheetGrid rows = OutlinePrint::sheets(*printer, PrintCommands::calibration(boxes),
                                                    {ComputeOutline(Shortboard()), Shortboard(), {}});
        QCOMPARE(AssemblyMap::grid(rows),
                 (QStringList{"Row 1: Page 1 | Page 2 | Page 3 | Page 4 | Page 5 | Page 6 | Page 7 | Page 8",
                              "Row 2: Page 1 | Page 2 | Page 3 | Page 4 | Page 5 | Page 6 | Page 7 | Page 8"}));
        QCOMPARE(AssemblyMap::count(rows), QStringLiteral("16 sheets in 2 rows of 8"));
        QCOMPARE(printer->pages.size(), size_t(16));
        for (size_t i = 0; i < printer->pages.size(); ++i) {
            const QPoint place = PlaceOf(LabelOf(printer->pages[i]));
            QCOMPARE(AssemblyMap::printedAs(rows, place.y(), place.x()), int64_t(i + 1));
        }
    }

    // The preview's map: a box for each sheet, rows top to bottom and pages
    // left to right, named as its label and telling where it comes in the
    // job, as the recording printer received the sheets.
    void previewMapFollowsTheJob()
    {
        const auto printer = RecordJob(A4Landscape(), Shortboard());
        const MemoryView boxes(A4Landscape().widthMm, A4Landscape().heightMm);
        const SheetGrid rows = OutlinePrint::sheets(*printer, PrintCommands::calibration(boxes),
                                                    {ComputeOutline(Shortboard()), Shortboard(), {}});
        const QList<QStringList> cells = AssemblyMap::cells(rows);
        QCOMPARE(cells.size(), 2);
        for (const QStringList& row : cells)
            QCOMPARE(row.size(), 8);
        for (size_t i = 0; i < printer->pages.size(); ++i) {
            const QString label = LabelOf(printer->pages[i]);
            const QPoint place = PlaceOf(label);
            QCOMPARE(cells[place.y() - 1][place.x() - 1].section(u'\n', 0, 0), label);
            QVERIFY2(cells[place.y() - 1][place.x() - 1].endsWith(QStringLiteral(" of 16")), qPrintable(label));
        }
        QCOMPARE(cells[0][7], QStringLiteral("Page 8, row 1\nprinted 1st of 16"));
        QCOMPARE(cells[1][0], QStringLiteral("Page 1, row 2\nprinted 16th of 16"));
    }

    // The place in the job in words, in a row of 120 sheets: the sheet
    // printed n-th is Page 121 - n.
    void previewMapOrdinals_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("said");
        for (const auto& [n, said] : std::initializer_list<std::pair<int, const char*>>{{1, "1st"},
                                                                                        {2, "2nd"},
                                                                                        {3, "3rd"},
                                                                                        {4, "4th"},
                                                                                        {11, "11th"},
                                                                                        {12, "12th"},
                                                                                        {13, "13th"},
                                                                                        {21, "21st"},
                                                                                        {22, "22nd"},
                                                                                        {23, "23rd"},
                                                                                        {101, "101st"},
                                                                                        {111, "111th"},
                                                                                        {112, "112th"},
                                                                                        {120, "120th"}})
            QTest::addRow("%d", n) << n << QString::fromLatin1(said);
    }
    void previewMapOrdinals()
    {
        QFETCH(int, n);
        QFETCH(QString, said);
        SheetGrid oneRow;
        oneRow.printed = 120;
        const QList<QStringList> cells = AssemblyMap::cells(oneRow);
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells[0][120 - n], QStringLiteral("Page %1\nprinted %2 of 120").arg(121 - n).arg(said));
    }
};

QTEST_MAIN(TestTemplateAdditions)
#include "test_template_additions.moc"
