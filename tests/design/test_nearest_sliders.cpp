// SPDX-License-Identifier: GPL-3.0-or-later
// The slider shape a station outline keeps for programs that know none:
// within the sliders' ranges, the same every time, near the outline at the
// size the sliders reach, and for an outline drawn from sliders, near the
// sliders it came from.
#include "ShaperBoards.h"
#include "design/BoardCurve.h"
#include "design/NearestSliders.h"
#include "design/SliderStations.h"
#include "design/StationFigures.h"
#include "design/Units.h"

#include <QTest>

Q_DECLARE_METATYPE(StationDesign)
Q_DECLARE_METATYPE(Sliders)

namespace {

double inches(double in)
{
    return in * MmPerInch;
}

StationDesign Figured(BoardFigures f)
{
    return FromFigures(f).outline->design();
}

// The sliders' outline has its ends together: at best it splits the
// difference of a lopsided board's ends (Lopsided), and where it cannot
// bend as the board does it may lie as far again on one end. Beyond that,
// no farther than a rail drawn by hand misses on a 2 m board (measured: 7
// to 11 mm on boards with no lopsidedness, the 32 in deck and a pointed
// gun among them).
constexpr double ShapeMm = 15;
// A shape the sliders made comes back within this (measured: 0 to 9.5 mm,
// the most by a round end, where the half-width falls steeply and a
// millimetre along the board is several across it).
constexpr double BackMm = 10;

// Compared far finer than the fit is searched, with the chains' own
// sections rather than the fit's polylines.
constexpr int Fractions = 400;

// The largest difference of the two outlines' half-widths at the same
// fractions of their lengths, and half the difference of the lengths.
double Apart(const CurveChain& a, const CurveChain& b)
{
    double most = std::abs(a.length() - b.length()) / 2;
    for (int k = 0; k <= Fractions; ++k) {
        const double f = double(k) / Fractions;
        most = std::max(most, std::abs(a.halfWidthAt(f * a.length()) - b.halfWidthAt(f * b.length())));
    }
    return most;
}

// The least any outline with its ends together can lie from `a`: it has
// the same half-width at f and 1 - f, so it is at least half the
// difference of the two away at one of them.
double Lopsided(const CurveChain& a)
{
    double most = 0;
    for (int k = 0; k <= Fractions; ++k) {
        const double f = double(k) / Fractions;
        most = std::max(most, std::abs(a.halfWidthAt(f * a.length()) - a.halfWidthAt((1 - f) * a.length())) / 2);
    }
    return most;
}

CurveChain SliderCurve(const Sliders& s)
{
    Sliders plain = s;
    plain.Stations.reset();
    return BoardCurve(ComputeOutline(plain));
}

} // namespace

class TestNearestSliders : public QObject {
    Q_OBJECT

private slots:
    void fitsTheOutline_data()
    {
        QTest::addColumn<StationDesign>("design");
        QTest::newRow("street deck 32 x 8 1/4") << Figured({.length = inches(32), .width = inches(8.25)});
        QTest::newRow("shortboard 6'0 x 19 1/2, squash") << Figured({.length = inches(72),
                                                                     .width = inches(19.5),
                                                                     .noseWidth12In = inches(11.5),
                                                                     .tailWidth12In = inches(14.25),
                                                                     .tailKind = TailKind::Squash});
        QTest::newRow("fish 5'6 x 21, swallow") << Figured({.length = inches(66),
                                                            .width = inches(21),
                                                            .noseWidth12In = inches(16),
                                                            .tailWidth12In = inches(15.5),
                                                            .tailKind = TailKind::Swallow});
        QTest::newRow("longboard 9'1 x 22 1/2") << Figured({.length = inches(109),
                                                            .width = inches(22.5),
                                                            .noseWidth12In = inches(17.5),
                                                            .tailWidth12In = inches(14.5)});
        QTest::newRow("paddleboard 10'6 x 31") << Figured({.length = inches(126), .width = inches(31)});
        QTest::newRow("shortest, 300 x 250") << Figured({.length = 300, .width = 250});
        QTest::newRow("longest, 4000 x 600, pin") << Figured({.length = 4000, .width = 600, .tailKind = TailKind::Pin});
        QTest::newRow("widest, 1500 x 1200, square")
            << Figured({.length = 1500, .width = 1200, .tailKind = TailKind::Square});
        QTest::newRow("gun 7'6, pointed nose")
            << Figured({.length = inches(90), .width = inches(19), .noseRoundness = 0, .tailKind = TailKind::Pin});
        QTest::newRow("slider shortboard through stations") << FromSliders(Shortboard()).result.outline->design();
    }
    void fitsTheOutline()
    {
        QFETCH(StationDesign, design);
        Sliders shown;
        shown.ZoomPan = 321;
        shown.Tail = TailEnd{true, 10, 5, 3, -20};
        const Sliders fit = WithStations(shown, design);

        QCOMPARE(fit.Stations, design);
        QCOMPARE(fit.ZoomPan, shown.ZoomPan);
        QCOMPARE(fit.Tail, TailEnd{});
        for (int control = 1; control <= 7; ++control) {
            const SliderRange range = ControlRange(control);
            QVERIFY(ControlPosition(fit, control) >= range.minimum && ControlPosition(fit, control) <= range.maximum);
        }
        QCOMPARE(WithStations(shown, design), fit);

        const SliderReach reach = ReachOf(design);
        const StationResult scaled = Resized(design, reach.length, reach.width);
        QVERIFY2(scaled, qPrintable(scaled.refusal));
        const double apart = Apart(SliderCurve(fit), scaled.outline->curve());
        const double lopsided = Lopsided(scaled.outline->curve());
        QVERIFY2(apart <= 2 * lopsided + ShapeMm, qPrintable(QStringLiteral("%1 mm apart at %2 x %3 mm, %4 mm lopsided")
                                                                 .arg(apart)
                                                                 .arg(reach.length)
                                                                 .arg(reach.width)
                                                                 .arg(lopsided)));
    }

    void comesBackToItsSliders_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::newRow("shortboard") << Shortboard();
        QTest::newRow("inward sides") << InwardSides();
        QTest::newRow("square and full") << Shape(0, 100, 200, 0, 0, 20);
        QTest::newRow("long and round") << Shape(150, 60, 350, 40, 30, 0);
        QTest::newRow("short, bowed-in ends") << Shape(50, 80, 100, 10, -20, 40);
    }
    void comesBackToItsSliders()
    {
        QFETCH(Sliders, sliders);
        const SliderStations drawn = FromSliders(sliders);
        QVERIFY2(drawn.result, qPrintable(drawn.result.refusal));
        const Sliders fit = WithStations(Sliders{}, drawn.result.outline->design());
        const double apart = Apart(SliderCurve(fit), SliderCurve(sliders));
        QVERIFY2(apart <= BackMm, qPrintable(QStringLiteral("%1 mm apart").arg(apart)));
    }
};

QTEST_MAIN(TestNearestSliders)
#include "test_nearest_sliders.moc"
