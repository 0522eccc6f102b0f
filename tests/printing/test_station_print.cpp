// SPDX-License-Identifier: GPL-3.0-or-later
// A station outline printed at full size, from a 300 mm street deck to a
// 4 m paddleboard: the whole board over as many rows and columns of sheets
// as it needs, with its centre line and stations and none of a slider
// outline's construction lines.
#include "RecordedJob.h"

#include "design/StationFigures.h"
#include "design/Units.h"
#include "printing/Stations.h"

#include <QTest>
#include <cmath>

Q_DECLARE_METATYPE(BoardFigures)
Q_DECLARE_METATYPE(Sliders)
Q_DECLARE_METATYPE(Units)

namespace {

double inches(double in)
{
    return in * MmPerInch;
}

BoardFigures Board(double length, double width)
{
    BoardFigures f;
    f.length = length;
    f.width = width;
    return f;
}

// The station outline of `figures`, shown as its nearest slider shape.
Sliders StationBoard(const BoardFigures& figures)
{
    const StationResult made = FromFigures(figures);
    if (!made)
        qFatal("no board: %s", qPrintable(made.refusal));
    Sliders design;
    design.Stations = made.outline->design();
    return design;
}

CurveChain CurveOf(const Sliders& design)
{
    return StationOutline::make(*design.Stations).outline->curve();
}

// The ink of the cut line reaches this far past the curve.
constexpr int InkReach = OutlinePenWidth / 2;

// The extent of an outline drawn on a sheet, from the Bernstein form of
// its segments.
struct DrawnExtent {
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
};
DrawnExtent ExtentOf(const std::vector<TPoint>& outline)
{
    DrawnExtent e;
    for (int segment = 0; 3 * segment + 3 < int(outline.size()); ++segment)
        for (int i = 0; i <= 200; ++i) {
            const QPointF p = PointOf(outline, segment, i / 200.0);
            e.left = std::min(e.left, p.x());
            e.right = std::max(e.right, p.x());
            e.top = std::min(e.top, p.y());
            e.bottom = std::max(e.bottom, p.y());
        }
    return e;
}

// The sheets of a recorded job by their place: (page, row).
std::map<std::pair<int, int>, const std::vector<Drawn>*> SheetsOf(const RecordingPrinter& printer)
{
    std::map<std::pair<int, int>, const std::vector<Drawn>*> sheets;
    for (const auto& page : printer.pages) {
        const QPoint place = PlaceOf(LabelOf(page));
        sheets[{place.x(), place.y()}] = &page;
    }
    return sheets;
}

// An 800 mm deck with a round nose, its stations even about the middle
// but for the half-width 250 mm from the tail's end.
Sliders Deck(TailKind tail, double halfWidthAt250)
{
    StationDesign deck;
    deck.length = 800;
    deck.stations = {{100, 90}, {250, halfWidthAt250}, {400, 107}, {550, 105}, {700, 90}};
    deck.noseRoundness = 1;
    deck.tail.kind = tail;
    Sliders design;
    design.Stations = deck;
    return design;
}

} // namespace

class TestStationPrint : public QObject {
    Q_OBJECT

private slots:
    // Tail on Page 1 and nose on the last page of the first row, the rail's
    // lowest point on the last row and below the row above it, so that
    // every row is needed; the chain's own segments drawn, the red centre
    // line from tip to tip and no construction line although the print
    // asks for them. A4 at 1200 dots per inch, 200 x 285 mm.
    void wholeBoardOverItsSheets_data()
    {
        QTest::addColumn<BoardFigures>("figures");
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<int>("rows");
        // 104.8 mm below a centre line 65 mm down the sheet.
        QTest::newRow("street deck, portrait") << Board(inches(32), inches(8.25)) << A4Portrait() << 1;
        QTest::newRow("shortest deck, landscape") << Board(ShortestBoardMm, 150) << A4Landscape() << 1;
        QTest::newRow("3 m board, portrait") << Board(3000, 700) << A4Portrait() << 2;
        // 393.7 mm below a centre line 65 mm down, or 93 mm down on
        // landscape, where a row steps 185.75 mm.
        QTest::newRow("paddleboard, portrait") << Board(inches(126), inches(31)) << A4Portrait() << 2;
        QTest::newRow("paddleboard, landscape") << Board(inches(126), inches(31)) << A4Landscape() << 3;
        // 21 sheets less the overlap: the tail would begin 10 mm left of Page 1.
        QTest::newRow("longest and widest, portrait") << Board(LongestBoardMm, WidestBoardMm) << A4Portrait() << 3;
        QTest::newRow("longest, landscape") << Board(LongestBoardMm, 800) << A4Landscape() << 3;
    }
    void wholeBoardOverItsSheets()
    {
        QFETCH(BoardFigures, figures);
        QFETCH(Paper, paper);
        QFETCH(int, rows);
        const Sliders design = StationBoard(figures);
        const CurveChain curve = CurveOf(design);
        PrintOptions options;
        options.constructionLines = true;
        const auto printer = RecordJob(paper, design, false, options);
        const auto sheets = SheetsOf(*printer);
        const int step = paper.width - paper.width / 20;
        const int stepDown = paper.height - paper.width / 20;
        const double dotsPerMm = paper.width / paper.widthMm.toDouble();

        int columns = 0, rowsPrinted = 0;
        for (const auto& [place, page] : sheets) {
            columns = std::max(columns, place.first);
            rowsPrinted = std::max(rowsPrinted, place.second);
        }
        QCOMPARE(rowsPrinted, rows);

        // The first row holds the centre line: the tail on Page 1, the nose
        // on the right-most sheet it reaches, each with its ink on the paper.
        QVERIFY(sheets.count({1, 1}));
        const DrawnExtent page1 = ExtentOf(OutlineOf(*sheets.at({1, 1})));
        QVERIFY2(page1.left - InkReach >= 0 && page1.left < paper.width, qPrintable(QString::number(page1.left)));
        int nosePage = columns;
        while (nosePage > 1 && ExtentOf(OutlineOf(*sheets.at({nosePage, 1}))).right < 0)
            --nosePage;
        const DrawnExtent nose = ExtentOf(OutlineOf(*sheets.at({nosePage, 1})));
        QVERIFY2(nose.right + InkReach < paper.width, qPrintable(QString::number(nose.right)));
        // Tip to tip over the sheets laid side by side, as long as the board.
        const double lengthMm = ((nosePage - 1) * step + nose.right - page1.left) / dotsPerMm;
        QVERIFY2(std::abs(lengthMm - curve.length()) < 0.1,
                 qPrintable(QStringLiteral("%1 mm, not %2").arg(lengthMm).arg(curve.length())));

        double lowest = -INFINITY;
        for (const auto& [place, page] : sheets) {
            const std::vector<TPoint> outline = OutlineOf(*page);
            QCOMPARE(int(outline.size()), 1 + 3 * curve.segmentCount());
            if (place.second == rows)
                lowest = std::max(lowest, ExtentOf(outline).bottom);
            for (const Drawn& d : *page)
                QVERIFY2(!(d.kind == Drawn::Line && d.pen.Color == clBlack && (d.pen.Width == 2 || d.pen.Width == 4)),
                         qPrintable(Describe(d)));
        }
        QVERIFY2(lowest + InkReach < paper.height, qPrintable(QString::number(lowest)));
        if (rows > 1)
            QVERIFY2(lowest + stepDown + InkReach > paper.height - 1, qPrintable(QString::number(lowest)));

        // The centre line from the tail's end to the nose's.
        const std::vector<Drawn>& first = *sheets.at({1, 1});
        const auto red = std::find_if(first.begin(), first.end(),
                                      [](const Drawn& d) { return d.kind == Drawn::Line && d.pen.Color == clRed; });
        QVERIFY(red != first.end());
        QVERIFY2(std::abs(red->points[0].X - page1.left) <= 1, qPrintable(Describe(*red)));
        QCOMPARE(red->points[1].X - red->points[0].X, RoundHalfEven(curve.length() * dotsPerMm));
    }

    // Each station of the chain once at its place from the tail's end, its
    // distance and half-width beside it, in millimetres or inches.
    void stationsAlongTheChain_data()
    {
        QTest::addColumn<BoardFigures>("figures");
        QTest::addColumn<Units>("units");
        QTest::addColumn<int>("count");
        QTest::newRow("3 m board, mm") << Board(3000, 700) << Units::Millimetres << 29;
        QTest::newRow("street deck, inches") << Board(inches(32), inches(8.25)) << Units::Inches << 10;
    }
    void stationsAlongTheChain()
    {
        QFETCH(BoardFigures, figures);
        QFETCH(Units, units);
        QFETCH(int, count);
        const Sliders design = StationBoard(figures);
        const CurveChain curve = CurveOf(design);
        PrintOptions options;
        options.stations = true;
        options.units = units;
        const Paper paper = A4Portrait();
        const double dotsPerMm = paper.width / paper.widthMm.toDouble();
        const int step = paper.width - paper.width / 20;
        const auto printer = RecordJob(paper, design, false, options);

        // Each tick of the first row in dots from the tail's end, with the
        // two lines drawn next after it.
        std::map<int, std::pair<QString, QString>> ticks;
        for (const auto& [place, page] : SheetsOf(*printer)) {
            if (place.second != 1)
                continue;
            const int fromPage1 = (place.first - 1) * step;
            for (size_t i = 0; i + 2 < page->size(); ++i) {
                const Drawn& d = (*page)[i];
                if (d.kind == Drawn::Line && d.pen.Color == 0x2070D0 && d.points[0].X >= 0 &&
                    d.points[0].X < paper.width)
                    ticks[fromPage1 + d.points[0].X] = {(*page)[i + 1].text, (*page)[i + 2].text};
            }
        }
        const DrawnExtent page1 = ExtentOf(OutlineOf(*SheetsOf(*printer).at({1, 1})));
        // Every 100 mm or 3 inches from the tail's end, with the chain's
        // half-width there.
        const double every = units == Units::Inches ? 3 * MmPerInch : 100;
        std::vector<Station> expected;
        for (int k = 1; k * every < curve.length(); ++k)
            expected.push_back({k * every, curve.halfWidthAt(k * every)});
        QCOMPARE(int(expected.size()), count);
        QCOMPARE(int(ticks.size()), count);
        auto tick = ticks.begin();
        for (const Station& station : expected) {
            const double at = (tick->first - page1.left) / dotsPerMm;
            QVERIFY2(std::abs(at - station.at) < 0.05, qPrintable(QStringLiteral("%1 at %2").arg(station.at).arg(at)));
            QCOMPARE(tick->second, Stations::caption(station, units));
            ++tick;
        }
    }

    // Half the length makes the template only of a board whose two ends
    // mirror each other; any other is printed whole, as a slider outline
    // with its ends apart is.
    void halfLengthOnlyWhereTheEndsMirror_data()
    {
        QTest::addColumn<Sliders>("design");
        QTest::addColumn<bool>("half");
        QTest::newRow("round ends, even stations") << Deck(TailKind::Round, 105) << true;
        QTest::newRow("pin tail") << Deck(TailKind::Pin, 105) << false;
        QTest::newRow("wider ahead of the middle") << Deck(TailKind::Round, 100) << false;
        QTest::newRow("3 m board") << StationBoard(Board(3000, 700)) << false;
    }
    void halfLengthOnlyWhereTheEndsMirror()
    {
        QFETCH(Sliders, design);
        QFETCH(bool, half);
        QVERIFY(StationOutline::make(*design.Stations));
        const auto whole = RecordJob(A4Portrait(), design, false);
        const auto asked = RecordJob(A4Portrait(), design, true);

        int columns = 0, printed = 0;
        for (const auto& [place, page] : SheetsOf(*whole))
            columns = std::max(columns, place.first);
        for (const auto& [place, page] : SheetsOf(*asked))
            printed = std::max(printed, place.first);
        bool folded = false;
        for (const auto& page : asked->pages)
            for (const Drawn& d : page)
                folded = folded || (d.kind == Drawn::Text && d.text == QStringLiteral("fold/flip line"));
        QCOMPARE(folded, half);
        if (half)
            QVERIFY2(printed < columns, qPrintable(QStringLiteral("%1 of %2").arg(printed).arg(columns)));
        else
            QCOMPARE(printed, columns);
    }
};

QTEST_MAIN(TestStationPrint)
#include "test_station_print.moc"
