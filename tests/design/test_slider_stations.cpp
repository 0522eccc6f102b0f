// SPDX-License-Identifier: GPL-3.0-or-later
// Slider designs drawn again through stations: the same figures as Measure
// reads them, the two outlines within 1.5 mm of each other, and slider
// outlines that are no board refused.
#include "ShaperBoards.h"
#include "design/Measurements.h"
#include "design/OutlineCheck.h"
#include "design/SliderStations.h"

#include <QTest>

Q_DECLARE_METATYPE(Sliders)

namespace {

constexpr double FigureMm = 0.1;
constexpr double FollowsMm = 1.5;

#define SAME_FIGURE(field)                                                                                             \
    QVERIFY2(std::abs(slider.field - stations.field) <= FigureMm,                                                      \
             qPrintable(QStringLiteral("%1: %2 on the sliders, %3 through the stations")                               \
                            .arg(#field)                                                                               \
                            .arg(slider.field)                                                                         \
                            .arg(stations.field)));

} // namespace

class TestSliderStations : public QObject {
    Q_OBJECT

private slots:
    void followsTheSliders_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::newRow("defaults, straight sides and ends") << Sliders{};
        QTest::newRow("1880 x 496 shortboard") << Shortboard();
        QTest::newRow("shortboard, pulled-in nose, wider square tail") << ShortboardWithSquareTail();
        QTest::newRow("snowboard, sides bowing in") << InwardSides();
        // Ends bowed in, the sides running steeply into the corners.
        QTest::newRow("ends bowed in, steep corners") << Shape(109, 72, 71, 34, -52, 22);
        Sliders apart = Shape(60, 90, 250, 40, 30, 10);
        apart.Tail = TailEnd{true, 40, -20, 10, -40};
        QTest::newRow("ends apart, tail bowed in") << apart;
    }
    void followsTheSliders()
    {
        QFETCH(Sliders, sliders);
        const SliderStations found = FromSliders(sliders);
        QVERIFY2(found.result, qPrintable(found.result.refusal));
        const CurveChain& curve = found.result.outline->curve();
        const Measurements slider = Measure(BoardCurve(ComputeOutline(sliders))), stations = Measure(curve);
        qInfo("%d stations, %.3f mm apart at most, at (%.1f, %.1f)",
              int(found.result.outline->design().stations.size()), found.deviationMm, found.deviationAt.x(),
              found.deviationAt.y());
        SAME_FIGURE(length);
        SAME_FIGURE(width);
        SAME_FIGURE(widestAt);
        SAME_FIGURE(leftWidth12In);
        SAME_FIGURE(rightWidth12In);
        SAME_FIGURE(leftCornerWidth);
        SAME_FIGURE(rightCornerWidth);
        SAME_FIGURE(waist);
        QCOMPARE_LE(found.deviationMm, FollowsMm);
        QVERIFY(CheckOutline(curve).isBoard());

        // Across the board, as the sections find the outlines rather than
        // the points the deviation is taken from, the half-widths agree as
        // closely; where the rail runs nearly along the board, they differ
        // by no more than the deviation found (the rail's normal is there
        // nearly across it).
        const BoardCurve original(ComputeOutline(sliders));
        constexpr double Gentle = 0.05;
        double gentlest = 0;
        for (double x = 50; x < slider.length - 50; x += 5) {
            const double ours = curve.halfWidthAt(x), theirs = original.halfWidthAt(x);
            QVERIFY2(std::abs(ours - theirs) <= FollowsMm,
                     qPrintable(QStringLiteral("at %1 mm: %2 and %3").arg(x).arg(ours).arg(theirs)));
            if (std::abs(original.halfWidthAt(x + 1) - original.halfWidthAt(x - 1)) / 2 < Gentle)
                gentlest = std::max(gentlest, std::abs(ours - theirs));
        }
        QCOMPARE_GE(found.deviationMm, gentlest * std::cos(std::atan(2 * Gentle)) - 1e-3);
    }

    void refusesWhatIsNoBoard_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::newRow("sides that cross") << CrossingSides();
        QTest::newRow("sides that hook past the ends") << DeckWithHooks();
    }
    void refusesWhatIsNoBoard()
    {
        QFETCH(Sliders, sliders);
        const SliderStations found = FromSliders(sliders);
        QVERIFY(!found.result);
        QCOMPARE(found.result.refusal, "The slider outline is no board: it cannot be drawn through stations.");
    }
};

QTEST_MAIN(TestSliderStations)
#include "test_slider_stations.moc"
