// SPDX-License-Identifier: GPL-3.0-or-later
// The outline drawn through stations: its measurements are the stations'
// and the ends', it never overshoots the stations where a plain spline
// would, its rail runs on without a kink, and designs no board can have are
// refused in words.
#include "HalfWidths.h"
#include "design/DesignCurve.h"
#include "design/Measurements.h"
#include "design/OutlineCheck.h"

#include <QTest>

Q_DECLARE_METATYPE(StationDesign)

namespace {

StationTail Tail(TailKind kind, double width = 0, double cornerRadius = 0, double notchDepth = 0)
{
    return {kind, width, cornerRadius, notchDepth};
}

// A deck whose sides run parallel between its trucks and close in
// sharply to round ends: the table a plain spline ripples on.
StationDesign ParallelDeck()
{
    return {800,
            {{60, 60}, {120, 100}, {250, 100}, {400, 100}, {550, 100}, {680, 100}, {740, 60}},
            1,
            Tail(TailKind::Round)};
}

void addDesigns()
{
    QTest::addColumn<StationDesign>("design");
    QTest::newRow("300 mm, one station, round ends") << StationDesign{300, {{150, 40}}, 1, Tail(TailKind::Round)};
    QTest::newRow("parallel deck") << ParallelDeck();
    QTest::newRow("shortboard, squash") << StationDesign{
        1828.8, {{304.8, 181}, {890, 247.6}, {1524, 146}}, 0, Tail(TailKind::Squash, 250, 40)};
    QTest::newRow("fish, swallow") << StationDesign{
        1676.4, {{304.8, 197}, {820, 266.7}, {1371.6, 203}}, 0.5, Tail(TailKind::Swallow, 300, 0, 110)};
    QTest::newRow("longboard, square, sharp corners")
        << StationDesign{2768.6, {{304.8, 184}, {1384, 285.75}, {2463.8, 222}}, 0.8, Tail(TailKind::Square, 230)};
    QTest::newRow("gun, pin") << StationDesign{
        2400, {{304.8, 150}, {1000, 235}, {2095.2, 130}}, 0, Tail(TailKind::Pin)};
    QTest::newRow("4000 mm, ten stations, square") << StationDesign{4000,
                                                                    {{200, 250},
                                                                     {304.8, 280},
                                                                     {800, 350},
                                                                     {1500, 395},
                                                                     {1900, 400},
                                                                     {2300, 396},
                                                                     {3000, 360},
                                                                     {3500, 320},
                                                                     {3695.2, 300},
                                                                     {3850, 240}},
                                                                    0.3,
                                                                    Tail(TailKind::Square, 400, 10)};
    // Both ends square across between corners, as a slider outline's are:
    // the nose bowed out, the tail bowed in, the rails' tapers into the
    // corners asked for, one far steeper than the stations allow.
    StationDesign squared{1800, {{304.8, 200}, {900, 250}, {1495.2, 180}}, 1, Tail(TailKind::Square, 300)};
    squared.tail.across = {-30, 20};
    squared.tail.cornerTaper = 0.3;
    squared.noseWidth = 240;
    squared.noseAcross = {40, -10};
    squared.noseCornerTaper = 50;
    QTest::newRow("square ends, bowed, tapers asked") << squared;
    // Sides that bow in: two widest stations with a narrower one between.
    QTest::newRow("waisted") << StationDesign{
        1500, {{304.8, 120}, {450, 140}, {750, 125}, {1050, 140}, {1195.2, 120}}, 1, Tail(TailKind::Round)};
}

double widest(const StationDesign& d)
{
    return std::max_element(d.stations.begin(), d.stations.end(),
                            [](const Station& a, const Station& b) { return a.halfWidth < b.halfWidth; })
        ->halfWidth;
}

// Each joint between two pieces of the lower rail: how far the direction
// in which one piece ends turns from the one in which the next begins, in
// radians (0 for a smooth rail).
double sharpestJoint(const CurveChain& curve)
{
    double sharpest = 0;
    const auto [first, last] = curve.lowerSide();
    for (int i = first + 1; i < last; ++i) {
        const QPointF in = curve.segment(i - 1).p3 - curve.segment(i - 1).p2;
        const QPointF out = curve.segment(i).p1 - curve.segment(i).p0;
        sharpest =
            std::max(sharpest, std::abs(std::atan2(in.x() * out.y() - in.y() * out.x(), QPointF::dotProduct(in, out))));
    }
    return sharpest;
}

// The natural cubic spline through the stations, as a plain spline
// through stations is drawn: its second derivative zero at the first and
// the last.
HalfWidthAt NaturalSpline(const std::vector<Station>& s)
{
    const int n = int(s.size());
    std::vector<double> h(n - 1), m(n, 0.0), c(n, 0.0), r(n, 0.0);
    for (int i = 0; i + 1 < n; ++i)
        h[i] = s[i + 1].at - s[i].at;
    // The tridiagonal system for the second derivatives, solved forwards
    // and back.
    for (int i = 1; i + 1 < n; ++i) {
        const double rhs =
            6 * ((s[i + 1].halfWidth - s[i].halfWidth) / h[i] - (s[i].halfWidth - s[i - 1].halfWidth) / h[i - 1]);
        const double diagonal = 2 * (h[i - 1] + h[i]) - h[i - 1] * c[i - 1];
        c[i] = h[i] / diagonal;
        r[i] = (rhs - h[i - 1] * r[i - 1]) / diagonal;
    }
    for (int i = n - 2; i >= 1; --i)
        m[i] = r[i] - c[i] * m[i + 1];
    return [s, h, m](double x) {
        size_t i = 0;
        while (i + 2 < s.size() && x > s[i + 1].at)
            ++i;
        const double a = (s[i + 1].at - x) / h[i], b = 1 - a;
        return a * s[i].halfWidth + b * s[i + 1].halfWidth +
               ((a * a * a - a) * m[i] + (b * b * b - b) * m[i + 1]) * h[i] * h[i] / 6;
    };
}

} // namespace

class TestStationOutline : public QObject {
    Q_OBJECT

private slots:
    // What Measure reads is the design's: the length, the widest station,
    // the width at every station, the tail's corners; and it is a board.
    void measuresTheStations_data() { addDesigns(); }
    void measuresTheStations()
    {
        QFETCH(StationDesign, design);
        const StationResult result = StationOutline::make(design);
        QVERIFY2(result, qPrintable(result.refusal));
        const CurveChain& curve = result.outline->curve();
        const Measurements m = Measure(curve);
        QCOMPARE_LE(std::abs(m.length - design.length), 1e-9);
        QCOMPARE_LE(std::abs(m.width - 2 * widest(design)), 1e-9);
        for (const Station& s : design.stations)
            QCOMPARE_LE(std::abs(curve.widthAt(s.at) - 2 * s.halfWidth), 1e-9);
        QCOMPARE_LE(std::abs(m.leftCornerWidth - (HasCorners(design.tail.kind) ? design.tail.width : 0)), 1e-9);
        QCOMPARE_LE(std::abs(m.rightCornerWidth - design.noseWidth), 1e-9);
        const OutlineCheck check = CheckOutline(curve);
        QVERIFY(!check.crossesItself);
        QVERIFY(!check.insideOut);
        QCOMPARE(check.hookMm, 0.0);
    }

    // Between two stations the rail keeps within their half-widths, and
    // the whole rail rises and falls as the stations do.
    void neverOvershoots_data() { addDesigns(); }
    void neverOvershoots()
    {
        QFETCH(StationDesign, design);
        const StationResult result = StationOutline::make(design);
        QVERIFY(result);
        const CurveChain& curve = result.outline->curve();
        const HalfWidthAt rail = [&](double x) { return curve.halfWidthAt(x); };
        QCOMPARE_LE(Overshoot(rail, design.stations, 0.25), 1e-9);
        const Turns turns = TurnsOf(SampledHalfWidths(rail, 0, design.length, 0.25));
        // The stations between the tail's end and the nose's tip.
        std::vector<double> asked{HasCorners(design.tail.kind) ? design.tail.width / 2 : 0};
        for (const Station& s : design.stations)
            asked.push_back(s.halfWidth);
        asked.push_back(design.noseWidth / 2);
        const Turns expected = TurnsOf(asked);
        QCOMPARE(turns.widest, expected.widest);
        QCOMPARE(turns.narrowest, expected.narrowest);
    }

    // What the test above would see in a plain spline through the same
    // stations: it runs past the parallel sides and ripples between them.
    void aPlainSplineOvershoots()
    {
        const std::vector<Station> stations = ParallelDeck().stations;
        const HalfWidthAt spline = NaturalSpline(stations);
        for (const Station& s : stations)
            QCOMPARE_LE(std::abs(spline(s.at) - s.halfWidth), 1e-9);
        QCOMPARE_GT(Overshoot(spline, stations, 0.25), 1.0);
        QCOMPARE_GT(TurnsOf(SampledHalfWidths(spline, stations.front().at, stations.back().at, 0.25)).widest, 1);
    }

    // The rail runs from station to station and on into the ends without
    // a kink: each piece leaves a joint the way the one before reached it.
    void railIsSmooth_data() { addDesigns(); }
    void railIsSmooth()
    {
        QFETCH(StationDesign, design);
        QCOMPARE_LE(sharpestJoint(StationOutline::make(design).outline->curve()), 1e-9);
    }

    // A round nose meets the centre line square across it; a pointed one
    // at the rail's own slope; one between, between them.
    void noseFromPointedToRound()
    {
        StationDesign design = ParallelDeck();
        double previous = 0;
        for (double roundness : {0.0, 0.5, 1.0}) {
            design.noseRoundness = roundness;
            const CurveChain curve = StationOutline::make(design).outline->curve();
            const Cubic tip = curve.segment(curve.lowerSide().second - 1);
            const double angle = std::atan2(tip.p3.y() - tip.p2.y(), tip.p3.x() - tip.p2.x());
            QCOMPARE_GT(angle, previous);
            previous = angle;
        }
        QCOMPARE_LE(std::abs(previous - M_PI / 2), 1e-12);
    }

    // A resized design keeps its shape: its figures move in proportion, its
    // ends keep their kinds, and it rises and falls as before.
    void resizes_data()
    {
        QTest::addColumn<StationDesign>("design");
        QTest::addColumn<std::optional<double>>("length");
        QTest::addColumn<std::optional<double>>("width");
        const StationDesign squash{
            1828.8, {{304.8, 181}, {890, 247.6}, {1524, 146}}, 0, Tail(TailKind::Squash, 250, 40)};
        const StationDesign swallow{
            1676.4, {{304.8, 197}, {820, 266.7}, {1371.6, 203}}, 0.5, Tail(TailKind::Swallow, 300, 0, 110)};
        QTest::newRow("squash, longer") << squash << std::optional(2400.0) << std::optional<double>();
        QTest::newRow("squash, narrower") << squash << std::optional<double>() << std::optional(420.0);
        QTest::newRow("swallow, shorter and wider") << swallow << std::optional(1500.0) << std::optional(600.0);
        QTest::newRow("deck to the shortest") << ParallelDeck() << std::optional(300.0) << std::optional(80.0);
        QTest::newRow("waisted to the longest")
            << StationDesign{1500,
                             {{304.8, 120}, {450, 140}, {750, 125}, {1050, 140}, {1195.2, 120}},
                             1,
                             Tail(TailKind::Round)}
            << std::optional(4000.0) << std::optional(1200.0);
    }
    void resizes()
    {
        QFETCH(StationDesign, design);
        QFETCH(std::optional<double>, length);
        QFETCH(std::optional<double>, width);
        const CurveChain before = StationOutline::make(design).outline->curve();
        const StationResult result = Resized(design, length, width);
        QVERIFY2(result, qPrintable(result.refusal));
        const Measurements was = Measure(before), is = Measure(result.outline->curve());
        const double along = length.value_or(was.length) / was.length, across = width.value_or(was.width) / was.width;
        QCOMPARE_LE(std::abs(is.length - length.value_or(was.length)), 1e-9);
        QCOMPARE_LE(std::abs(is.width - width.value_or(was.width)), 1e-9);
        QCOMPARE_LE(std::abs(is.widestFromMiddle() - along * was.widestFromMiddle()), 1e-9);
        QCOMPARE_LE(std::abs(is.leftCornerWidth - across * was.leftCornerWidth), 1e-9);
        QCOMPARE_LE(std::abs(is.waist - across * was.waist), 1e-6);
        QCOMPARE(result.outline->design().tail.kind, design.tail.kind);
        QCOMPARE(result.outline->design().noseRoundness, design.noseRoundness);
        const auto turnsOf = [](const CurveChain& c) {
            return TurnsOf(SampledHalfWidths([&](double x) { return c.halfWidthAt(x); }, 0, c.length(), 0.5));
        };
        QCOMPARE(turnsOf(result.outline->curve()).widest, turnsOf(before).widest);
        QCOMPARE(turnsOf(result.outline->curve()).narrowest, turnsOf(before).narrowest);
        QVERIFY(CheckOutline(result.outline->curve()).isBoard());
    }

    void resizeRefusals_data()
    {
        QTest::addColumn<std::optional<double>>("length");
        QTest::addColumn<std::optional<double>>("width");
        QTest::addColumn<QString>("words");
        QTest::newRow("too long") << std::optional(4000.1) << std::optional<double>()
                                  << "The length must be from 300.0 mm to 4000.0 mm.";
        QTest::newRow("too wide") << std::optional<double>() << std::optional(1200.1)
                                  << "The width must be more than 0 and at most 1200.0 mm.";
        QTest::newRow("no width") << std::optional<double>() << std::optional(0.0)
                                  << "The width must be more than 0 and at most 1200.0 mm.";
    }
    void resizeRefusals()
    {
        QFETCH(std::optional<double>, length);
        QFETCH(std::optional<double>, width);
        QFETCH(QString, words);
        const StationResult result = Resized(ParallelDeck(), length, width);
        QVERIFY(!result);
        QCOMPARE(result.refusal, words);
    }

    void refusals_data()
    {
        QTest::addColumn<StationDesign>("design");
        QTest::addColumn<QString>("words");
        const StationDesign ok = ParallelDeck();
        const auto with = [&](auto change) {
            StationDesign d = ok;
            change(d);
            return d;
        };
        const auto squash = [](StationDesign& d) { d.tail = Tail(TailKind::Squash, 100, 10); };
        QTest::newRow("short") << with([](StationDesign& d) { d.length = 299.9; })
                               << "The length must be from 300.0 mm to 4000.0 mm.";
        QTest::newRow("long") << with([](StationDesign& d) { d.length = 4000.1; })
                              << "The length must be from 300.0 mm to 4000.0 mm.";
        QTest::newRow("not a number") << with([](StationDesign& d) { d.length = NAN; })
                                      << "The length must be from 300.0 mm to 4000.0 mm.";
        QTest::newRow("no stations") << with([](StationDesign& d) { d.stations.clear(); })
                                     << "An outline needs 1 to 10 stations.";
        QTest::newRow("eleven stations") << with([](StationDesign& d) {
            d.stations.clear();
            for (int i = 1; i <= MaxStations + 1; ++i)
                d.stations.push_back({60.0 * i, 80});
        }) << "An outline needs 1 to 10 stations.";
        QTest::newRow("out of order") << with([](StationDesign& d) { d.stations[3].at = 240; })
                                      << "Station 4 must lie at least 0.1 mm past station 3.";
        QTest::newRow("too close") << with([](StationDesign& d) { d.stations[3].at = 250.05; })
                                   << "Station 4 must lie at least 0.1 mm past station 3.";
        QTest::newRow("at the tail") << with([](StationDesign& d) { d.stations[0].at = 0; })
                                     << "Station 1 must lie at least 0.1 mm from the tail's end.";
        QTest::newRow("past the nose") << with([](StationDesign& d) { d.stations.back().at = 800; })
                                       << "Station 7 must lie at least 0.1 mm before the nose.";
        QTest::newRow("no width") << with([](StationDesign& d) { d.stations[2].halfWidth = 0; })
                                  << "Station 3's half-width must be more than 0 and at most 600.0 mm.";
        QTest::newRow("too wide") << with([](StationDesign& d) { d.stations[2].halfWidth = 600.1; })
                                  << "Station 3's half-width must be more than 0 and at most 600.0 mm.";
        QTest::newRow("roundness") << with([](StationDesign& d) { d.noseRoundness = 1.5; })
                                   << "The nose's roundness must be from 0 (pointed) to 1 (round).";
        QTest::newRow("tail without width") << with([](StationDesign& d) { d.tail = Tail(TailKind::Square); })
                                            << "The tail's width must be more than 0.";
        QTest::newRow("tail wider than the rail")
            << with([](StationDesign& d) { d.tail = Tail(TailKind::Squash, 120.2, 10); })
            << "A squash or swallow tail must be at most as wide as the first station, 120.0 mm.";
        QTest::newRow("corners rounder than the tail")
            << with([](StationDesign& d) { d.tail = Tail(TailKind::Squash, 100, 50); })
            << "The tail's corners' radius must be from 0 to less than half the tail's width.";
        QTest::newRow("corners past the first station") << with([&](StationDesign& d) {
            squash(d);
            d.tail.cornerRadius = 45;
            d.stations[0].at = 45;
        }) << "Station 1 must lie at least 45.1 mm from the tail's end.";
        QTest::newRow("bow on a squash") << with([](StationDesign& d) {
            d.tail = Tail(TailKind::Squash, 100, 10);
            d.tail.across.bow = 5;
        }) << "Only a square tail with sharp corners bows.";
        QTest::newRow("shoulder across the centre line") << with([](StationDesign& d) {
            d.tail = Tail(TailKind::Square, 120);
            d.tail.across = {10, -20.1};
        }) << "The tail's bow must keep its control points on its side of the centre line, within 600.0 mm of it.";
        QTest::newRow("nose bowed without corners")
            << with([](StationDesign& d) { d.noseAcross.bow = 10; }) << "Only a nose with corners bows.";
        QTest::newRow("nose corners below zero")
            << with([](StationDesign& d) { d.noseWidth = -1; }) << "The nose's width must be 0 (no corners) or more.";
        QTest::newRow("nose bowed in past the last station") << with([](StationDesign& d) {
            d.noseWidth = 100;
            d.noseAcross.bow = -60;
        }) << "Station 7 must lie at least 60.1 mm before the nose.";
        QTest::newRow("no notch") << with([](StationDesign& d) { d.tail = Tail(TailKind::Swallow, 100); })
                                  << "The swallow's depth must be more than 0.";
        QTest::newRow("notch past the first station")
            << with([](StationDesign& d) { d.tail = Tail(TailKind::Swallow, 100, 0, 60); })
            << "Station 1 must lie at least 60.1 mm from the tail's end.";
    }
    // An end bowed out reaches past its corners by the bow; one bowed in
    // keeps the length at its corners and reaches as far into the board.
    void endsBow_data()
    {
        QTest::addColumn<double>("bow");
        QTest::addColumn<double>("shoulder");
        QTest::newRow("straight") << 0.0 << 0.0;
        QTest::newRow("out, evenly") << 40.0 << 0.0;
        QTest::newRow("out, full") << 40.0 << 60.0;
        QTest::newRow("in") << -25.0 << 0.0;
    }
    void endsBow()
    {
        QFETCH(double, bow);
        QFETCH(double, shoulder);
        StationDesign design{1200, {{304.8, 180}, {600, 200}, {895.2, 170}}, 1, Tail(TailKind::Square, 300)};
        design.tail.across = {bow, shoulder};
        design.noseWidth = 260;
        design.noseAcross = {bow, shoulder};
        const CurveChain curve = StationOutline::make(design).outline->curve();
        // Each end reaches from the centre line's point to its corners, the
        // one `bow` past the other.
        const auto reach = [&](int first, int last) {
            double least = INFINITY, most = -INFINITY;
            for (int i = first; i < last; ++i) {
                const auto [left, right] = curve.segment(i).x().range();
                least = std::min(least, left);
                most = std::max(most, right);
            }
            return most - least;
        };
        const ChainParts parts = curve.parts();
        QCOMPARE_LE(std::abs(reach(parts.leftEnd, curve.segmentCount()) - std::abs(bow)), 1e-9);
        QCOMPARE_LE(std::abs(reach(parts.rightEnd, parts.upperSide) - std::abs(bow)), 1e-9);
        QCOMPARE_LE(std::abs(curve.length() - 1200), 1e-9);
        // The corners lie on the ends of the length where the ends bow in.
        const double corner = std::max(bow, 0.0);
        QCOMPARE_LE(std::abs(curve.widthAt(corner) - 300), 1e-9);
        QCOMPARE_LE(std::abs(curve.widthAt(1200 - corner) - 260), 1e-9);
        QCOMPARE_LE(std::abs(Measure(curve).leftCornerWidth - 300), 1e-9);
        QCOMPARE_LE(std::abs(Measure(curve).rightCornerWidth - 260), 1e-9);
        QVERIFY(CheckOutline(curve).isBoard());
    }

    // A design that holds a station outline is that outline wherever it is
    // measured, whatever its sliders say.
    void aDesignIsItsStationsWhenItHasThem()
    {
        Sliders design;
        const double sliderLength = DesignCurve(design).length();
        design.Stations = ParallelDeck();
        QCOMPARE(DesignCurve(design).length(), design.Stations->length);
        QVERIFY(std::abs(sliderLength - design.Stations->length) > 10);
    }

    void refusals()
    {
        QFETCH(StationDesign, design);
        QFETCH(QString, words);
        const StationResult result = StationOutline::make(design);
        QVERIFY(!result);
        QCOMPARE(result.refusal, words);
    }
};

QTEST_MAIN(TestStationOutline)
#include "test_station_outline.moc"
