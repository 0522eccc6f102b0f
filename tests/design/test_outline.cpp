// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShaperBoards.h"
#include "design/Outline.h"
#include "design/Zoom.h"

#include <QTest>

// Pins the integer arithmetic that turns slider settings into the outline's 13 points, and those
// points into pixels. ComputeOutline gives points in units, ScaleOutline maps them to a surface,
// and Zoom::computePoints shifts the scaled points by the pan. The tables hold exact integers, so
// a changed rounding rule, a changed order of rounding and dividing, or a flipped sign shows up as
// a wrong point. The later cases set the left end, the tail, apart from the right end, the nose,
// and check that the tail's values count only then. The same sliders must go to ComputeOutline and
// to the scaling step, because scaling reads the sliders as well as the points.
Q_DECLARE_METATYPE(Outline)
Q_DECLARE_METATYPE(Sliders)

namespace {

// Builds an expected outline from a literal list in the outline's own order: upper left corner,
// along the upper side to the right corner (0 to 3), round the right end (4 and 5), back along the
// lower side (6 to 9), round the left end (10 and 11), and point 0 again to close the curve.
Outline Points(std::initializer_list<TPoint> list)
{
    // Value-initialised, so a list shorter than the outline leaves the remaining points at (0, 0)
    // and the comparison fails on them instead of reading indeterminate values.
    Outline out{};
    // The copy is bounded by the list, not by the outline, so a list must never hold more than the
    // outline's 13 points.
    std::copy(list.begin(), list.end(), out.begin());
    return out;
}

// `s` with its ends apart and the tail's own values.
Sliders Apart(Sliders s, int tailWidthExtra, int tailEndRadius, int tailEndBezier, int widePoint)
{
    // TailEnd takes the radius before the Bezier value, while Shape takes the end's Bezier before
    // its radius. Swapping two ints here still compiles, so keep the orders in mind when adding
    // rows.
    s.Tail = TailEnd{true, tailWidthExtra, tailEndRadius, tailEndBezier, widePoint};
    return s;
}

// Writes the points out for failure messages. The tests compare whole outlines with == inside
// QVERIFY2 and pass this text, so a failing row shows the points that were computed.
QString Describe(const Outline& o)
{
    QStringList parts;
    for (const TPoint& p : o)
        parts << QString("(%1, %2)").arg(p.X).arg(p.Y);
    return parts.join(", ");
}

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, running it once per row. The row helpers at the end sit under plain private, so they are
// not taken for tests.
class TestOutline : public QObject {
    Q_OBJECT

private slots:
    // Exact halves go to the even neighbour and other values to the nearest integer, on both sides
    // of zero. Several values come back in the tables below: 10.5 is 3 units at 3.5 pixels, 528.5
    // is 151 units at 3.5, and 586.5 is a pan of 150 at 3.91. Rounding halves away from zero would
    // give 11, 529 and 587 there.
    void roundsHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("10.5") << 10.5 << 10;
        QTest::newRow("31.5") << 31.5 << 32;
        QTest::newRow("528.5") << 528.5 << 528;
        QTest::newRow("-586.5") << -586.5 << -586;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
        QTest::newRow("195.49") << 195.49 << 195;
        QTest::newRow("-0.6") << -0.6 << -1;
    }
    void roundsHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(RoundHalfEven(value), rounded);
    }

    // The right corners lie at X = 550 + LengthExtra, and the corners' Y are B = 200 + WidthExtra
    // and C = 60 - WidthExtra. The side control points sit a third of the length in from the
    // corners, the end control points E = (B - C) / 3 in from them. Both thirds are integer
    // divisions.
    void outlineFromSliders_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<Outline>("expected");
        // The default length is 600 units, so the side points stand 200 apart. E = 140 / 3 = 46,
        // which puts the end points at 200 - 46 = 154 and 60 + 46 = 106.
        QTest::newRow("defaults: a 600 by 140 rectangle") << Sliders{}
                                                          << Points({{50, 200},
                                                                     {250, 200},
                                                                     {450, 200},
                                                                     {650, 200},
                                                                     {650, 154},
                                                                     {650, 106},
                                                                     {650, 60},
                                                                     {450, 60},
                                                                     {250, 60},
                                                                     {50, 60},
                                                                     {50, 106},
                                                                     {50, 154},
                                                                     {50, 200}});
        // Length 700, its third 233. SideBezier moves point 1 back towards its corner: 50 + 233 -
        // 50 = 233. SideRadius lifts it to 210 + 40 = 250. At the end, E = 160 / 3 = 53, so point
        // 4 lies at X = 750 + 30 and Y = 210 - 53 + 20 = 177.
        QTest::newRow("every shape slider moved") << Shape(50, 40, 200, 20, 30, 10)
                                                  << Points({{50, 210},
                                                             {233, 250},
                                                             {567, 250},
                                                             {750, 210},
                                                             {780, 177},
                                                             {780, 83},
                                                             {750, 50},
                                                             {567, 10},
                                                             {233, 10},
                                                             {50, 50},
                                                             {20, 83},
                                                             {20, 177},
                                                             {50, 210}});
        // B - C = -2 truncates to E = 0, where floor division would give -1.
        QTest::newRow("WidthExtra -71") << Shape(0, 0, 100, 0, 0, -71)
                                        << Points({{50, 129},
                                                   {250, 129},
                                                   {450, 129},
                                                   {650, 129},
                                                   {650, 129},
                                                   {650, 131},
                                                   {650, 131},
                                                   {450, 131},
                                                   {250, 131},
                                                   {50, 131},
                                                   {50, 131},
                                                   {50, 129},
                                                   {50, 129}});
        // Inside out, with a remainder: B = 120 and C = 140, so E = -20 / 3 truncates to -6,
        // giving 120 + 6 = 126 and 140 - 6 = 134. Floor division would give -7 and move both
        // points by one.
        QTest::newRow("WidthExtra -80") << Shape(0, 0, 100, 0, 0, -80)
                                        << Points({{50, 120},
                                                   {250, 120},
                                                   {450, 120},
                                                   {650, 120},
                                                   {650, 126},
                                                   {650, 134},
                                                   {650, 140},
                                                   {450, 140},
                                                   {250, 140},
                                                   {50, 140},
                                                   {50, 134},
                                                   {50, 126},
                                                   {50, 120}});
        // Adds its rows to the table being built here, so it has to come after the addColumn
        // calls, and its rows must stream the same types in the same order.
        endsApartOutlines();
    }
    void outlineFromSliders()
    {
        QFETCH(Sliders, sliders);
        QFETCH(Outline, expected);
        const Outline got = ComputeOutline(sliders);
        QVERIFY2(got == expected, qPrintable(Describe(got)));
    }

    // The widths run from inside out to widest. At -70 both corners fall on Y = 130 and the board
    // has no height; -71 is the first width where the upper and lower corners have changed places.
    void outlineIsSymmetricAboutTheCentreLine_data()
    {
        QTest::addColumn<int>("widthExtra");
        for (int w : {-100, -71, -70, -1, 0, 33, 100})
            QTest::addRow("WidthExtra %d", w) << w;
    }
    void outlineIsSymmetricAboutTheCentreLine()
    {
        QFETCH(int, widthExtra);
        // The other sliders are all away from zero, with hollow sides and ends bowed inwards, so a
        // term with the wrong sign on one half breaks a pair.
        const Outline p = ComputeOutline(Shape(120, -40, 250, 30, -20, widthExtra));
        // Each pair is a point and its mirror image across the centre line, Y = 130, so their Ys
        // add up to 260. With WidthExtra 33 the corners are 233 and 27, the sides 193 and 67, and
        // with E = 206 / 3 = 68 the end points are 233 - 68 + 30 = 195 and 27 + 68 - 30 = 65.
        const int mirror[][2] = {{0, 9}, {1, 8}, {2, 7}, {3, 6}, {4, 5}, {11, 10}};
        for (const auto& pair : mirror) {
            QCOMPARE(p[pair[0]].X, p[pair[1]].X);
            QCOMPARE(p[pair[0]].Y + p[pair[1]].Y, 260);
        }
        // The last point repeats the first, which closes the outline.
        QCOMPARE(p[12], p[0]);
    }

    // Scaling moves the origin to (50, 50) in units and multiplies by twice the pixels over the
    // reference size: 2 x 351 / 200 = 3.51 across and 2 x 1003 / 400 = 5.015 down. The terms are
    // rounded one by one as the rows below work out, so scaling the finished points in one go
    // would not give these numbers.
    void scaleOutline_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<int>("widthPx");
        QTest::addColumn<int>("heightPx");
        QTest::addColumn<Outline>("expected");
        // Points 4 and 5 take their third after scaling: 414, not 4 x 104.
        QTest::newRow("defaults at 4 pixels a unit") << Sliders{} << 400 << 800
                                                     << Points({{0, 600},
                                                                {800, 600},
                                                                {1600, 600},
                                                                {2400, 600},
                                                                {2400, 414},
                                                                {2400, 226},
                                                                {2400, 40},
                                                                {1600, 40},
                                                                {800, 40},
                                                                {0, 40},
                                                                {0, 226},
                                                                {0, 414},
                                                                {0, 600}});
        // R(10.5) = 10 for s; points 1 and 2 round 525 + 3.5 as a whole: 528.
        QTest::newRow("halves at 3.5 pixels a unit") << Shape(3, 1, 100, 0, 0, 0) << 350 << 700
                                                     << Points({{0, 525},
                                                                {690, 528},
                                                                {1410, 528},
                                                                {2100, 525},
                                                                {2100, 362},
                                                                {2100, 198},
                                                                {2100, 35},
                                                                {1410, 32},
                                                                {690, 32},
                                                                {0, 35},
                                                                {0, 198},
                                                                {0, 362},
                                                                {0, 525}});
        // Every shape slider away from 0, each to a value of its own, and the
        // two directions at scales of their own (sx = 3.51, sy = 5.015): each
        // term shows, with its sign, in the points it enters. Xe = R(810 sx)
        // = 2843, Yb = R(167 sy) = 838, Yt = R(-7 sy) = -35, s = R(37 sx) = 130,
        // e = R(29 sx) = 102, b = R(11 sy) = 55, Tt = 947, Et = 291, and the
        // sides R(838 + 23 sy) = 953 and R(-35 - 23 sy) = -150.
        QTest::newRow("every term, sx and sy apart") << Shape(37, 23, 310, 11, 29, 17) << 351 << 1003
                                                     << Points({{0, 838},
                                                                {817, 953},
                                                                {2026, 953},
                                                                {2843, 838},
                                                                {2945, 602},
                                                                {2945, 201},
                                                                {2843, -35},
                                                                {2026, -150},
                                                                {817, -150},
                                                                {0, -35},
                                                                {-102, 201},
                                                                {-102, 602},
                                                                {0, 838}});
        // These rows go into the same four columns, so they too need the columns declared first:
        // sliders, width, height, expected points.
        endsApartScaledOutlines();
    }
    void scaleOutline()
    {
        QFETCH(Sliders, sliders);
        QFETCH(int, widthPx);
        QFETCH(int, heightPx);
        QFETCH(Outline, expected);
        Outline target{};
        // The sliders are passed beside the outline because the Bezier and radius terms are scaled
        // from the slider values, not recovered from the points, where a truncated third is
        // already mixed in. They must be the sliders the outline was computed from.
        ScaleOutline(ComputeOutline(sliders), target, 200, widthPx, 400, heightPx, sliders);
        QVERIFY2(target == expected, qPrintable(Describe(target)));
    }

    // The ends set apart with the tail at the nose's values and the wide
    // point at the middle: every point, in the window and on every surface,
    // is the one of the design with its ends together.
    void tailAsTheNoseChangesNothing_data()
    {
        QTest::addColumn<Sliders>("together");
        QTest::newRow("defaults") << Sliders{};
        QTest::newRow("every shape slider moved") << Shape(50, 40, 200, 20, 30, 10);
        QTest::newRow("every term, sx and sy apart") << Shape(37, 23, 310, 11, 29, 17);
        QTest::newRow("halves") << Shape(3, 1, 100, 0, 0, 0);
        QTest::newRow("inside out") << Shape(0, 185, 400, 0, 25, -90);
        QTest::newRow("WidthExtra -71") << Shape(0, 0, 100, 0, 0, -71);
        QTest::newRow("ranges' ends") << Shape(500, -100, 400, 100, -60, 100);
        QTest::newRow("shortboard") << Shape(100, 53, 379, 30, 41, 15);
    }
    // EndsApart copies the nose's width, radius and Bezier into the tail and leaves the wide point
    // at 0. The tail's own path through the arithmetic must then round and truncate exactly as the
    // shared one does, so the results are compared point for point with no tolerance.
    void tailAsTheNoseChangesNothing()
    {
        QFETCH(Sliders, together);
        const Sliders apart = EndsApart(together);
        QVERIFY(apart.Tail.Apart);
        QCOMPARE(apart.Tail, (TailEnd{true, together.WidthExtra, together.EndRadius, together.EndBezier, 0}));
        const Outline outline = ComputeOutline(apart);
        QVERIFY2(outline == ComputeOutline(together), qPrintable(Describe(outline)));
        // The zoom window's two start-up sizes, the halves' scale, a sheet.
        const int surfaces[][4] = {{200, 391, 400, 945},
                                   {200, 350, 400, 700},
                                   {200, 351, 400, 1003},
                                   {203, 4961, 282, 7016},
                                   {282, 2339, 203, 1654}};
        // Each row holds ScaleOutline's four numbers in argument order: reference and pixels
        // across, then reference and pixels down. Each outline is scaled with its own sliders, so
        // the tail's branch in the scaling is tested as well as the one in ComputeOutline.
        for (const auto& surface : surfaces) {
            Outline scaledApart{}, scaledTogether{};
            ScaleOutline(outline, scaledApart, surface[0], surface[1], surface[2], surface[3], apart);
            ScaleOutline(outline, scaledTogether, surface[0], surface[1], surface[2], surface[3], together);
            QVERIFY2(scaledApart == scaledTogether, qPrintable(Describe(scaledApart)));
        }
    }

    // While the ends are together, the tail's values are not used at all.
    void tailValuesRestWhileTogether()
    {
        // The tail's values all differ from the nose's while its Apart flag is false, so any use
        // of them would change the outline.
        Sliders kept = Shape(50, 40, 200, 20, 30, 10);
        kept.Tail = TailEnd{false, 80, -40, 70, 90};
        QVERIFY(ComputeOutline(kept) == ComputeOutline(Shape(50, 40, 200, 20, 30, 10)));
        // Normalizing resets the resting tail to its default, so designs that draw the same board
        // also compare equal.
        QCOMPARE(Normalized(kept).Tail, TailEnd{});
        // Setting the ends apart starts from the nose, not from the values that were resting in
        // the tail: width 10, radius 30, Bezier 20, and not 80, -40, 70.
        QCOMPARE(EndsApart(kept).Tail, (TailEnd{true, 10, 30, 20, 0}));
    }

    void controlsAreNumberedOnFromTheTrackBars_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("TrackBar2") << 2 << -40 << -100 << 200;
        QTest::newRow("TrackBar7") << 7 << 12 << -100 << 100;
        QTest::newRow("tail width") << int(TailWidthSlider) << -33 << -100 << 100;
        QTest::newRow("tail radius") << int(TailRadiusSlider) << 17 << -60 << 60;
        QTest::newRow("tail Bezier") << int(TailBezierSlider) << 9 << 0 << 100;
        QTest::newRow("wide point") << int(WidePointSlider) << -100 << -100 << 100;
    }
    // Writes one control by number, reads it back, and checks that no other number reaches the
    // same field. The others are compared with a default design rather than with 0, since some
    // defaults, such as LengthExtra's 100, are not zero.
    void controlsAreNumberedOnFromTheTrackBars()
    {
        QFETCH(int, control);
        QFETCH(int, position);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QCOMPARE(ControlRange(control).minimum, minimum);
        QCOMPARE(ControlRange(control).maximum, maximum);
        const Sliders moved = WithControl(Sliders{}, control, position);
        QCOMPARE(ControlPosition(moved, control), position);
        for (int other = 1; other <= ShapeControlCount; ++other)
            if (other != control)
                QCOMPARE(ControlPosition(moved, other), ControlPosition(Sliders{}, other));
        // Held to its range from either side.
        QCOMPARE(ControlPosition(ClampedToRanges(WithControl(Sliders{}, control, maximum + 7)), control), maximum);
        // Both limits are tried 7 steps outside, and the result must be the limit itself. For a
        // tail control this also means that clamping keeps the tail's values instead of dropping
        // them.
        QCOMPARE(ControlPosition(ClampedToRanges(WithControl(Sliders{}, control, minimum - 7)), control), minimum);
    }

    // Zero pixels make that direction's scale 0, so each term in it, bows and Bezier offsets
    // included, has to round to 0. A constant pixel offset slipping into ScaleOutline would show
    // here.
    void surfaceOfNoPixelsCollapsesThatDirection()
    {
        const Sliders s = Shape(40, 20, 300, 10, 30, 50);
        const Outline outline = ComputeOutline(s);
        Outline flatX{}, flatY{};
        ScaleOutline(outline, flatX, 200, 0, 400, 800, s);
        ScaleOutline(outline, flatY, 200, 400, 400, 0, s);
        for (size_t i = 0; i < outline.size(); ++i) {
            QCOMPARE(flatX[i].X, 0);
            QCOMPARE(flatY[i].Y, 0);
        }
        QVERIFY(flatX[0].Y != flatX[6].Y); // the other direction still scales
        // With the height at 0 the length still scales: point 0 stays at X = 0 while point 3 lies
        // at 800 units x 4 = 3200.
        QVERIFY(flatY[0].X != flatY[3].X);
    }

    // The pan is in units and is scaled like the board, then rounded once: 50 x 3.91 = 195.5 gives
    // 196, and 150 x 3.91 = 586.5 gives 586. A pan of 600 shifts by 2346, the default board's
    // whole scaled length.
    void zoomPan_data()
    {
        QTest::addColumn<int>("zoomPan");
        QTest::addColumn<int>("shift");
        QTest::newRow("600") << 600 << 2346;
        QTest::newRow("50: 195.5 rounds to even") << 50 << 196;
        QTest::newRow("150: 586.5 rounds to even") << 150 << 586;
        QTest::newRow("-150") << -150 << -586;
        QTest::newRow("0") << 0 << 0;
    }
    void zoomPan()
    {
        QFETCH(int, zoomPan);
        QFETCH(int, shift);
        Sliders s;
        s.ZoomPan = zoomPan;
        const Outline outline = ComputeOutline(s);
        Outline unpanned{};
        // The sliders already carry the pan here, yet the result serves as the unpanned reference:
        // ScaleOutline takes no account of ZoomPan, and only the zoom's own step applies it.
        ScaleOutline(outline, unpanned, 200, 391, 400, 945, s);
        const Outline zoom = Zoom::computePoints(outline, 391, 945, s);
        for (size_t i = 0; i < zoom.size(); ++i) {
            // The shift is rounded on its own and then subtracted from the finished points, so it
            // is the same whole number for each point and the pan cannot bend the outline.
            QCOMPARE(zoom[i].X, unpanned[i].X - shift);
            // The drop of 60 is in pixels and does not scale: it is the same here, at 4.725 pixels
            // a unit, as in the next table at one.
            QCOMPARE(zoom[i].Y, unpanned[i].Y + 60);
        }
    }

    void zoomPointsOnOnePixelPerUnit_data()
    {
        QTest::addColumn<int>("zoomPan");
        QTest::addColumn<Outline>("expected");
        QTest::newRow("pan 600: right end on the left edge") << 600
                                                             << Points({{-600, 210},
                                                                        {-400, 210},
                                                                        {-200, 210},
                                                                        {0, 210},
                                                                        {0, 164},
                                                                        {0, 116},
                                                                        {0, 70},
                                                                        {-200, 70},
                                                                        {-400, 70},
                                                                        {-600, 70},
                                                                        {-600, 116},
                                                                        {-600, 164},
                                                                        {-600, 210}});
        QTest::newRow("pan -200: two widths to the right") << -200
                                                           << Points({{200, 210},
                                                                      {400, 210},
                                                                      {600, 210},
                                                                      {800, 210},
                                                                      {800, 164},
                                                                      {800, 116},
                                                                      {800, 70},
                                                                      {600, 70},
                                                                      {400, 70},
                                                                      {200, 70},
                                                                      {200, 116},
                                                                      {200, 164},
                                                                      {200, 210}});
    }
    void zoomPointsOnOnePixelPerUnit()
    {
        QFETCH(int, zoomPan);
        QFETCH(Outline, expected);
        Sliders s;
        s.ZoomPan = zoomPan;
        // A surface of 100 by 200 makes both scales 1, so the points can be checked by hand. With
        // pan 600, point 6 at (650, 60) becomes 650 - 50 - 600 = 0 and 60 - 50 + 60 = 70.
        const Outline zoom = Zoom::computePoints(ComputeOutline(s), 100, 200, s);
        QVERIFY2(zoom == expected, qPrintable(Describe(zoom)));
    }

private:
    // Rows with the nose and tail apart, for the tables above.
    static void endsApartOutlines()
    {
        // A = 700, T = 233. The nose: B = 210, C = 50, E = 53. The tail:
        // B = 230, C = 30, E = 66, radius -10, Bezier 5. Points 1 and 8 take
        // the tail's corners' Y, 2 and 7 the nose's; all four move 20 units
        // towards the tail.
        QTest::newRow("wider tail, wide point back") << Apart(Shape(50, 40, 200, 20, 30, 10), 30, -10, 5, -20)
                                                     << Points({{50, 230},
                                                                {213, 270},
                                                                {547, 250},
                                                                {750, 210},
                                                                {780, 177},
                                                                {780, 83},
                                                                {750, 50},
                                                                {547, 10},
                                                                {213, -10},
                                                                {50, 30},
                                                                {60, 91},
                                                                {60, 169},
                                                                {50, 230}});
        // The tail's E truncates: B - C = -2 gives 0, as the nose's does.
        QTest::newRow("narrow tail, wide point forward") << Apart(Sliders{}, -71, 60, 100, 100)
                                                         << Points({{50, 129},
                                                                    {350, 129},
                                                                    {550, 200},
                                                                    {650, 200},
                                                                    {650, 154},
                                                                    {650, 106},
                                                                    {650, 60},
                                                                    {550, 60},
                                                                    {350, 131},
                                                                    {50, 131},
                                                                    {-10, 31},
                                                                    {-10, 229},
                                                                    {50, 129}});
    }

    // In the first row a third of the length is 2400 / 3 = 800, so the wide point puts points 1
    // and 2 at 860 and 1660, both moved the same way. In the second the nose's third is (525 - 35)
    // div 3 = 163 and the tail's 165, so each end must take the third of its own corners: 362 and
    // 198 against 363 and 197.
    static void endsApartScaledOutlines()
    {
        // sx = sy = 4. The tail: Yb = 170 x 4 = 680, Yt = -10 x 4 = -40,
        // Et = 240, e = 40, b = 20; the wide point 15 x 4 = 60 forward.
        QTest::newRow("tail apart at 4 pixels a unit") << Apart(Sliders{}, 20, 10, 5, 15) << 400 << 800
                                                       << Points({{0, 680},
                                                                  {860, 680},
                                                                  {1660, 600},
                                                                  {2400, 600},
                                                                  {2400, 414},
                                                                  {2400, 226},
                                                                  {2400, 40},
                                                                  {1660, 40},
                                                                  {860, -40},
                                                                  {0, -40},
                                                                  {-40, 180},
                                                                  {-40, 460},
                                                                  {0, 680}});
        // sx = sy = 3.5: the tail's corners R(528.5) = 528 and R(31.5) = 32,
        // its third (528 - 32) div 3 = 165 taken after rounding; the wide
        // point R(10.5) = 10.
        QTest::newRow("tail's halves at 3.5 pixels a unit") << Apart(Sliders{}, 1, 0, 0, 3) << 350 << 700
                                                            << Points({{0, 528},
                                                                       {710, 528},
                                                                       {1410, 525},
                                                                       {2100, 525},
                                                                       {2100, 362},
                                                                       {2100, 198},
                                                                       {2100, 35},
                                                                       {1410, 35},
                                                                       {710, 32},
                                                                       {0, 32},
                                                                       {0, 197},
                                                                       {0, 363},
                                                                       {0, 528}});
    }
};

// Runs the slots without creating an application object, which is enough while the tests only
// compute numbers. A test that needs an event loop or a window would need another of Qt's main
// macros.
QTEST_APPLESS_MAIN(TestOutline)
#include "test_outline.moc"
