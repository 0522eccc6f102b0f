// SPDX-License-Identifier: GPL-3.0-or-later
// Outlines that are not a board: those that meet themselves, are inside
// out or hook at the corners, each told apart from near misses.
#include "ShaperBoards.h"
#include "design/OutlineCheck.h"

#include <QTest>

Q_DECLARE_METATYPE(Outline)

namespace {

// The default outline with its lower side from (50, 200) to (650, 200)
// drawn through the given control points.
Outline LowerSideThrough(TPoint p1, TPoint p2)
{
    Outline p = ComputeOutline(Sliders{});
    p[1] = p1;
    p[2] = p2;
    return p;
}

} // namespace

class TestOutlineCheck : public QObject {
    Q_OBJECT

private slots:
    void classifies_data()
    {
        QTest::addColumn<Outline>("outline");
        QTest::addColumn<bool>("crosses");
        QTest::addColumn<bool>("insideOut");
        QTest::addColumn<bool>("hooked");

        QTest::newRow("defaults") << ComputeOutline(Sliders{}) << false << false << false;
        QTest::newRow("shortboard") << ComputeOutline(Shortboard()) << false << false << false;
        // Bowed outwards, the sides stay below their corners and meet the
        // ends nowhere else.
        QTest::newRow("deck with hooks") << ComputeOutline(DeckWithHooks()) << false << false << true;
        QTest::newRow("sides that cross") << ComputeOutline(CrossingSides()) << true << true << false;
        // Sides 0.55 mm and 1.08 mm past the flat ends.
        QTest::newRow("side 0.55 mm past the end")
            << ComputeOutline(Shape(180, 30, 0, 0, 0, -20)) << false << false << false;
        QTest::newRow("side 1.08 mm past the end")
            << ComputeOutline(Shape(186, 30, 0, 0, 0, -20)) << false << false << true;
        // Bowed inwards, a hooked side comes back to its corner from above
        // it, across the flat end.
        QTest::newRow("hook across the end") << ComputeOutline(Shape(200, -30, 0, 0, 0, -20)) << true << false << true;
        // The ends leave their corners almost back along the sides and cross
        // them 0.7 mm from the corner: a flap too small to count, as a hook
        // under 1 mm is.
        QTest::newRow("flaps at the corners")
            << ComputeOutline(Shape(86, 192, 213, 79, -51, -48)) << false << false << false;
        // Straight sides that run past the corners and back along themselves.
        QTest::newRow("straight sides folded back")
            << ComputeOutline(Shape(500, 0, 100, 0, 0, 0)) << true << false << true;
        // The rectangle drawn the other way round: nothing meets.
        QTest::newRow("inside out") << ComputeOutline(Shape(0, 0, 100, 0, 0, -80)) << false << true << false;
        // Inside out, the end's control points lie past the opposite corners
        // (E = -17 units, EndBezier 37): the end runs in an S, and as it is
        // the same turned over, t to 1 - t, it meets itself wherever it
        // crosses the centre line off its middle: at t = 0.383 and 0.617.
        // Without the S only the corners are wrong.
        QTest::newRow("end in an S") << ComputeOutline(Shape(0, 0, 100, 37, -21, -96)) << true << true << false;
        QTest::newRow("end without an S") << ComputeOutline(Shape(0, 0, 100, 0, -21, -96)) << false << true << false;
        // All corners on the centre line: straight sides lie on each other...
        QTest::newRow("sides on each other") << ComputeOutline(Shape(0, 0, 100, 0, 0, -70)) << true << false << false;
        // ...bowed ones make a pointed outline whose ends are mere points.
        QTest::newRow("pointed ends") << ComputeOutline(Shape(0, 40, 100, 0, 0, -70)) << false << false << false;
        // EndBezier past E = 46 units: a straight end runs beyond its
        // corners and back; bowed out, it makes an ear beside the corner.
        QTest::newRow("straight end folded back")
            << ComputeOutline(Shape(0, 0, 100, 60, 0, 0)) << true << false << false;
        QTest::newRow("ear beside the corner")
            << ComputeOutline(Shape(0, 0, 100, 60, 30, 0)) << false << false << false;
        // A lower side whose inner control points lie the wrong way round,
        // 650 units apart, more than its 600 from corner to corner: it loops
        // and meets itself where t (1 - t) = 600 / (3 x 650 + 600). With
        // them 400 apart it does not.
        QTest::newRow("loop in a side") << LowerSideThrough({550, 260}, {-100, 260}) << true << false << false;
        QTest::newRow("no loop in a side") << LowerSideThrough({350, 260}, {-50, 260}) << false << false << false;
    }
    void classifies()
    {
        QFETCH(Outline, outline);
        QFETCH(bool, crosses);
        QFETCH(bool, insideOut);
        QFETCH(bool, hooked);
        const OutlineCheck check = CheckOutline(BoardCurve(outline));
        QCOMPARE(check.crossesItself, crosses);
        QCOMPARE(check.insideOut, insideOut);
        QCOMPARE(check.hooked(), hooked);
        QCOMPARE(check.isBoard(), !crosses && !insideOut && !hooked);
    }

    void hookIsHowFarTheSideRunsPastTheCorner()
    {
        QCOMPARE(CheckOutline(BoardCurve(ComputeOutline(Sliders{}))).hookMm, 0.0);
        // The side's x relative to its corner, -900t + 4500t^2 - 3000t^3
        // units, is least at t = (1 - sqrt 0.6) / 2: 300 - 450 sqrt 0.6.
        const double hook = CheckOutline(BoardCurve(ComputeOutline(Shape(500, 0, 100, 0, 0, 0)))).hookMm;
        QVERIFY2(std::abs(hook - 2 * (450 * std::sqrt(0.6) - 300)) < 1e-9, qPrintable(QString::number(hook)));
    }

    void describesEachFault_data()
    {
        QTest::addColumn<Outline>("outline");
        QTest::addColumn<int>("units");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("a board") << ComputeOutline(Shortboard()) << int(Units::Millimetres) << QStringList();
        QTest::newRow("hook in mm") << ComputeOutline(DeckWithHooks()) << int(Units::Millimetres)
                                    << QStringList{"The long sides run 2.9 mm past the ends: a hook at the corners."};
        QTest::newRow("hook in inches") << ComputeOutline(DeckWithHooks()) << int(Units::Inches)
                                        << QStringList{
                                               "The long sides run 1/8\" past the ends: a hook at the corners."};
        QTest::newRow("crossing and inside out")
            << ComputeOutline(CrossingSides()) << int(Units::Millimetres)
            << QStringList{"The outline crosses or runs back over itself.",
                           "The corner width is below zero: the long sides have changed places."};
    }
    void describesEachFault()
    {
        QFETCH(Outline, outline);
        QFETCH(int, units);
        QFETCH(QStringList, words);
        QCOMPARE(DescribeFaults(CheckOutline(BoardCurve(outline)), Units(units)), words);
    }
};

QTEST_MAIN(TestOutlineCheck)
#include "test_outline_check.moc"
