// SPDX-License-Identifier: GPL-3.0-or-later
// The outline at true size: the roots its measurements rest on, the
// sections across it, and the measurements of outlines worked out by hand,
// among them one whose nose and tail differ.
#include "ShaperBoards.h"
#include "design/Measurements.h"

#include <QTest>
#include <vector>

Q_DECLARE_METATYPE(Outline)
Q_DECLARE_METATYPE(Bernstein)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// The default outline with its left end bowed out by `endRadius` and its
// sides by `sideRadius` (units): nose and tail differ. Corner to corner 600
// units, so the sides' x runs evenly, 600 t, and a side lies
// 70 + 3 sideRadius t (1 - t) units from the centre line.
Outline LeftEndBowed(int endRadius, int sideRadius)
{
    Outline p = ComputeOutline(Shape(0, sideRadius, 100, 0, 0, 0));
    p[10].X -= endRadius;
    p[11].X -= endRadius;
    return p;
}

// The half-width in mm of LeftEndBowed's sides x mm from the left corners.
double SideHalfWidth(int sideRadius, double xMm)
{
    const double t = xMm / 1200;
    return 2 * (70 + 3 * sideRadius * t * (1 - t));
}

} // namespace

class TestBoardCurve : public QObject {
    Q_OBJECT

private slots:
    void solvesACoordinate_data()
    {
        QTest::addColumn<Bernstein>("cubic");
        QTest::addColumn<double>("value");
        QTest::addColumn<std::vector<double>>("roots");
        QTest::newRow("even run, inside") << Bernstein{0, 1, 2, 3} << 1.5 << std::vector<double>{0.5};
        QTest::newRow("even run, start") << Bernstein{0, 1, 2, 3} << 0.0 << std::vector<double>{0};
        QTest::newRow("even run, end") << Bernstein{0, 1, 2, 3} << 3.0 << std::vector<double>{1};
        QTest::newRow("even run, beyond") << Bernstein{0, 1, 2, 3} << 3.5 << std::vector<double>{};
        // 3 t (1 - t): greatest, 3/4, at t = 1/2, where it only touches.
        QTest::newRow("arch, top") << Bernstein{0, 1, 1, 0} << 0.75 << std::vector<double>{0.5};
        QTest::newRow("arch, twice") << Bernstein{0, 1, 1, 0} << 0.5
                                     << std::vector<double>{(1 - std::sqrt(1.0 / 3)) / 2, (1 + std::sqrt(1.0 / 3)) / 2};
        QTest::newRow("arch, over") << Bernstein{0, 1, 1, 0} << 0.8 << std::vector<double>{};
        // 96 (t - 1/4)(t - 1/2)(t - 3/4) = 96 t^3 - 144 t^2 + 66 t - 9.
        QTest::newRow("three roots") << Bernstein{-9, 13, -13, 9} << 0.0 << std::vector<double>{0.25, 0.5, 0.75};
        QTest::newRow("constant") << Bernstein{2, 2, 2, 2} << 2.0 << std::vector<double>{};
    }
    void solvesACoordinate()
    {
        QFETCH(Bernstein, cubic);
        QFETCH(double, value);
        QFETCH(std::vector<double>, roots);
        const Parameters found = cubic.solve(value);
        QCOMPARE(found.size(), int(roots.size()));
        for (int i = 0; i < found.size(); ++i)
            QVERIFY2(std::abs(found.begin()[i] - roots[i]) < 1e-12,
                     qPrintable(QString::number(found.begin()[i], 'g', 17)));
    }

    // Off the board nothing is met; a straight end on the line counts whole.
    void sectionsOfTheDefaultRectangle_data()
    {
        QTest::addColumn<double>("station");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        QTest::newRow("before the left end") << -0.001 << 0.0 << 0.0;
        QTest::newRow("on the left end") << 0.0 << -140.0 << 140.0;
        QTest::newRow("12 inches in") << TwelveInchesMm << -140.0 << 140.0;
        QTest::newRow("on the right end") << 1200.0 << -140.0 << 140.0;
        QTest::newRow("past the right end") << 1200.001 << 0.0 << 0.0;
    }
    void sectionsOfTheDefaultRectangle()
    {
        QFETCH(double, station);
        QFETCH(double, lowest);
        QFETCH(double, highest);
        const Section s = BoardCurve(ComputeOutline(Sliders{})).sectionAt(station);
        QCOMPARE(s.lowest, lowest);
        QCOMPARE(s.highest, highest);
        QCOMPARE(s.halfWidth(), highest);
    }

    // A straight end that runs past its corners and back (EndBezier 60 is
    // past E = 46 units) lies on the line across the left end: the section
    // there spans all of it, the outline's whole height, beyond the corners.
    void sectionAlongAStraightEnd()
    {
        const BoardCurve curve(ComputeOutline(Shape(0, 0, 100, 60, 0, 0)));
        QVERIFY(curve.extent().top > 140);
        const Section s = curve.sectionAt(0);
        QCOMPARE(s.lowest, curve.extent().bottom);
        QCOMPARE(s.highest, curve.extent().top);
    }

    // The inside-out rectangle: the width between its corners is below zero,
    // its extent across is not.
    void insideOutRectangle()
    {
        const Measurements m = Measure(BoardCurve(ComputeOutline(Shape(0, 0, 100, 0, 0, -80))));
        QCOMPARE(m.leftCornerWidth, -40.0);
        QCOMPARE(m.rightCornerWidth, -40.0);
        QCOMPARE(m.width, 40.0);
        QCOMPARE(m.leftWidth12In, 40.0);
    }

    // Nose and tail apart: the left end bows out 3/4 of 30 units, 45 mm,
    // the right end is flat. Every figure from the ends differs.
    void measuresBothEndsApart()
    {
        const int sideRadius = 40;
        const BoardCurve curve(LeftEndBowed(30, sideRadius));
        const Measurements m = Measure(curve);
        QCOMPARE(curve.extent().left, -45.0);
        QCOMPARE(m.length, 1245.0);
        QCOMPARE(m.width, 2 * SideHalfWidth(sideRadius, 600));
        QVERIFY(std::abs(m.leftWidth12In - 2 * SideHalfWidth(sideRadius, TwelveInchesMm - 45)) < 1e-9);
        QVERIFY(std::abs(m.rightWidth12In - 2 * SideHalfWidth(sideRadius, 1200 - TwelveInchesMm)) < 1e-9);
        QVERIFY(m.leftWidth12In < m.rightWidth12In);
        // The sides are widest half-way between the corners, 600 mm from
        // the left corners and 645 from the left end: 22.5 mm right of the
        // middle of the length.
        QCOMPARE(m.widestAt, 645.0);
        QCOMPARE(m.widestFromMiddle(), 22.5);
        // Offsets from the left end: along the bowed nose, then the sides.
        QCOMPARE(curve.halfWidthAt(45 + 300), SideHalfWidth(sideRadius, 300));
        QCOMPARE(curve.halfWidthAt(0), 0.0); // the tip of the nose, on the centre line
    }

    // Shaped apart, the outline still mirrors itself about the centre line:
    // at every station its half-width is half its width.
    void endsApartMirrorAboutTheCentreLine()
    {
        const BoardCurve curve(ComputeOutline(ShortboardWithSquareTail()));
        QCOMPARE(curve.extent().top, -curve.extent().bottom);
        for (double station = 0; station <= curve.length(); station += 50)
            QVERIFY(std::abs(curve.halfWidthAt(station) - curve.sectionAt(station).width() / 2) < 1e-9);
    }

    // Where the widest place is when it is not one point.
    void widestPlace_data()
    {
        QTest::addColumn<Outline>("outline");
        QTest::addColumn<double>("widestAt");
        // Straight sides are widest all along: the middle of the stretch.
        QTest::newRow("straight sides") << ComputeOutline(Sliders{}) << 600.0;
        // Hollow sides are widest at the four corners, as near the middle
        // at both ends: the left one.
        QTest::newRow("hollow sides") << ComputeOutline(Shape(0, -40, 100, 0, 0, 0)) << 0.0;
        // A bowed nose does not move the flat stretch; it moves the left end.
        QTest::newRow("straight sides, nose bowed") << LeftEndBowed(30, 0) << 645.0;
    }
    void widestPlace()
    {
        QFETCH(Outline, outline);
        QFETCH(double, widestAt);
        QCOMPARE(Measure(BoardCurve(outline)).widestAt, widestAt);
    }
};

QTEST_MAIN(TestBoardCurve)
#include "test_board_curve.moc"
