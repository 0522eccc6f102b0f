// SPDX-License-Identifier: GPL-3.0-or-later
// Boards from a shaper's figures: every figure typed is what Measure reads
// on the outline, the figures left out give a plausible board of that
// length, and figures no board can have are refused, naming the figure.
#include "HalfWidths.h"
#include "design/Measurements.h"
#include "design/OutlineCheck.h"
#include "design/StationFigures.h"
#include "design/Units.h"
#include "tests/design/FigureBuilders.h"
#include "tests/design/FiveBoards.h"

#include <QTest>

// Each figure set goes through FromFigures, which answers with an outline or a refusal. For an
// outline, Measure reads the curve back, the sampled half-widths are counted for widest and
// narrowest places, and CheckOutline judges whether it is a board. The count catches a rail that
// meets its figures at their own places yet ripples between them. Qt Test runs each slot once per
// row of the _data slot that shares its name, so the two must agree on column names and types. The
// refusal rows go through the same FromFigures call and compare its message word for word.
Q_DECLARE_METATYPE(BoardFigures)

namespace {

// The most, in millimetres, by which a measured length or figure may miss the one typed.
constexpr double FigureMm = 0.1;

// The result must hold an outline, so check it first. It must also outlive the returned reference:
// keep it in a named local, as the tests here do, rather than passing the call to FromFigures
// directly.
const CurveChain& CurveOf(const StationResult& r)
{
    return r.outline->curve();
}

// A figure left out is an empty optional and is skipped. This is a macro because QVERIFY2 returns
// from the function it stands in, so a failure ends the test itself, and because #typed puts the
// figure's own name in the message. Both arguments are evaluated more than once, so they must have
// no side effects.
#define FIGURE(typed, measured)                                                                                        \
    if (typed)                                                                                                         \
        QVERIFY2(std::abs(*(typed) - (measured)) <= FigureMm,                                                          \
                 qPrintable(QStringLiteral("%1: %2 typed, %3 measured").arg(#typed).arg(*(typed)).arg(measured)));

} // namespace

class TestStationFigures : public QObject {
    Q_OBJECT

private slots:
    void meetsTheFigures_data()
    {
        QTest::addColumn<BoardFigures>("figures");
        for (const NamedBoard& board : FiveBoards())
            QTest::newRow(qPrintable(board.name)) << board.figures;

        // The nose's width comes before the tail's in With12In: here 12 in at the nose and 12.5 in
        // at the tail.
        BoardFigures gun = WithTail(With12In(Board(inches(90), inches(19)), inches(12), inches(12.5)), TailKind::Pin);
        // Counted from the middle, positive towards the nose: the middle of 90 in is 45 in from
        // the tail, so the widest place lies at 47.5 in. The squash's -40 lies behind the middle.
        gun.widePoint = inches(2.5);
        gun.noseRoundness = 0;
        QTest::newRow("gun 7'6, pin, wide point ahead") << gun;
        BoardFigures squash = WithTail(Board(inches(70), inches(20)), TailKind::Squash, inches(10.5));
        squash.tailCornerRadius = 30;
        squash.widePoint = -40;
        QTest::newRow("squash, its width and corners") << squash;
        BoardFigures swallow = WithTail(Board(inches(64)), TailKind::Swallow, inches(11));
        swallow.swallowDepth = 120;
        QTest::newRow("swallow, its points and depth") << swallow;
        QTest::newRow("square tail, 12 in widths only")
            << WithTail(With12In(Board(2200), 420, 380), TailKind::Square, 300);
        // The shortest length accepted. The 4000 mm and 1200 mm wide rows stand on the other
        // limits, and the refusals go 0.1 mm past each of the three.
        QTest::newRow("300 mm, length only") << Board(300);
        // Two 12 in lengths make 609.6 mm, so on this board the two places would pass each other;
        // the next row is just long enough to have both.
        QTest::newRow("609.5 mm, no 12 in widths, squash") << WithTail(Board(609.5, 160), TailKind::Squash, 100);
        QTest::newRow("610 mm with 12 in widths") << With12In(Board(610, 180), 170, 172);
        BoardFigures waisted = Board(1500, 300);
        waisted.waist = 250;
        QTest::newRow("sides that bow in, 1500 mm") << waisted;
        BoardFigures shortWaisted = Board(500, 130);
        shortWaisted.waist = 110;
        QTest::newRow("sides that bow in, 500 mm") << shortWaisted;
        BoardFigures race = WithTail(Board(4000, 660), TailKind::Pin);
        race.widePoint = 150;
        QTest::newRow("4000 mm race board") << race;
        QTest::newRow("1200 mm wide") << Board(3000, 1200);
    }
    void meetsTheFigures()
    {
        QFETCH(BoardFigures, figures);
        const StationResult result = FromFigures(figures);
        QVERIFY2(result, qPrintable(result.refusal));
        QVERIFY(int(result.outline->design().stations.size()) <= MaxStations);
        const CurveChain& curve = CurveOf(result);
        const Measurements m = Measure(curve);
        qInfo("%.1f x %.1f, 12 in: nose %.1f tail %.1f, widest %.1f from the middle, tail %.1f, waist %.1f", m.length,
              m.width, m.noseWidth12In(), m.tailWidth12In(), m.widestFromMiddle(), m.leftCornerWidth, m.waist);
        // The length is a plain number that every board has, so it needs no test for being left
        // out.
        QVERIFY(std::abs(m.length - figures.length) <= FigureMm);
        FIGURE(figures.width, m.width);
        FIGURE(figures.noseWidth12In, m.noseWidth12In());
        FIGURE(figures.tailWidth12In, m.tailWidth12In());
        FIGURE(figures.widePoint, m.widestFromMiddle());
        // The left end is the tail, at x = 0, and the right end is the nose.
        FIGURE(figures.tailWidth, m.leftCornerWidth);
        FIGURE(figures.waist, m.waist);
        // Below 609.6 mm Measure must give exactly 0 for both widths, not merely something small.
        if (figures.length < 2 * TwelveInchesMm) {
            QCOMPARE(m.leftWidth12In, 0.0);
            QCOMPARE(m.rightWidth12In, 0.0);
        }

        // One widest place, or two with the waist between them.
        const Turns turns =
            TurnsOf(SampledHalfWidths([&](double x) { return curve.halfWidthAt(x); }, 0, m.length, 0.5));
        // A waist of 250 on a 300 mm wide board, for instance, needs a widest place on either side
        // of it and one narrowest between.
        QCOMPARE(turns.widest, figures.waist ? 2 : 1);
        QCOMPARE(turns.narrowest, figures.waist ? 1 : 0);
        QVERIFY(CheckOutline(curve).isBoard());
    }

    // Figures left out take a board of that length's: from a mini cruiser
    // to a race paddleboard, with every kind of tail, the outline is a
    // board, widest in one place, with 12 in widths from 610 mm on.
    void defaultsAreBoards_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<std::optional<TailKind>>("tail");
        // The empty kind leaves the choice of tail to FromFigures. With 15 lengths and 6 tails
        // this makes 90 rows.
        const std::pair<const char*, std::optional<TailKind>> tails[] = {
            {"usual", std::nullopt},      {"round", TailKind::Round},   {"pin", TailKind::Pin},
            {"square", TailKind::Square}, {"squash", TailKind::Squash}, {"swallow", TailKind::Swallow}};
        for (double length : {300.0, 450.0, 609.5, 610.0, 700.0, 900.0, 1200.0, 1500.0, 1700.0, 1900.0, 2300.0, 2750.0,
                              3000.0, 3500.0, 4000.0}) {
            for (const auto& [name, kind] : tails)
                QTest::addRow("%.1f mm, %s tail", length, name) << length << kind;
        }
    }
    void defaultsAreBoards()
    {
        QFETCH(double, length);
        QFETCH(std::optional<TailKind>, tail);
        BoardFigures figures = Board(length);
        figures.tailKind = tail;
        const StationResult result = FromFigures(figures);
        QVERIFY2(result, qPrintable(result.refusal));
        const CurveChain& curve = CurveOf(result);
        const Measurements m = Measure(curve);
        QVERIFY(std::abs(m.length - length) <= FigureMm);
        // A wide band, since only plausibility is asked: a 2300 mm board may be from 345 to 920 mm
        // wide.
        QVERIFY(m.width > 0.15 * length && m.width < 0.4 * length);
        // Comparing the two truths checks both ways: a width from the shortest such length on, and
        // none below it.
        QCOMPARE(m.noseWidth12In() > 0, length >= ShortestWith12InWidthsMm);
        if (tail)
            QCOMPARE(result.outline->design().tail.kind, *tail);
        const Turns turns =
            TurnsOf(SampledHalfWidths([&](double x) { return curve.halfWidthAt(x); }, 0, m.length, 0.5));
        QCOMPARE(turns.widest, 1);
        QCOMPARE(turns.narrowest, 0);
        QVERIFY(CheckOutline(curve).isBoard());
    }

    void refusals_data()
    {
        QTest::addColumn<BoardFigures>("figures");
        QTest::addColumn<QString>("words");
        const BoardFigures ok = Board(1800, 500);
        // Changes a fresh copy of the 1800 x 500 board, so a row differs from an accepted board
        // only in what it sets.
        const auto with = [&](auto change) {
            BoardFigures f = ok;
            change(f);
            return f;
        };
        QTest::newRow("too short") << Board(299.9) << "The length must be from 300.0 mm to 4000.0 mm.";
        QTest::newRow("too long") << Board(4000.1) << "The length must be from 300.0 mm to 4000.0 mm.";
        QTest::newRow("length not a number") << Board(NAN) << "The length must be a number.";
        QTest::newRow("width not a number") << Board(1800, INFINITY) << "The width must be a number.";
        QTest::newRow("too wide") << Board(3000, 1200.1)
                                  << "The width must be more than 0, at most 1200.0 mm and less than the length.";
        QTest::newRow("wider than long")
            << Board(400, 400) << "The width must be more than 0, at most 1200.0 mm and less than the length.";
        // A typed 0 is a figure to refuse, not one left out.
        QTest::newRow("no width") << Board(1800, 0)
                                  << "The width must be more than 0, at most 1200.0 mm and less than the length.";
        QTest::newRow("nose as wide as the board")
            << With12In(ok, 500, 400)
            << "The nose's width 12 in from the end must be more than 0 and less than the width, 500.0 mm.";
        QTest::newRow("tail wider than the board")
            << With12In(ok, 400, 520)
            << "The tail's width 12 in from the end must be more than 0 and less than the width, 500.0 mm.";
        QTest::newRow("12 in widths on a short board")
            << With12In(Board(609.5, 200), 190, 190)
            << "A board shorter than 610.0 mm has no widths 12 in from its ends.";
        // The middle is at 900 mm and the nose's 12 in station at 1495.2, which leaves 595.2
        // between them, less 0.1 mm to keep the two apart. 600 would pass the station.
        QTest::newRow("wide point at the 12 in station") << with([](BoardFigures& f) { f.widePoint = 600; })
                                                         << "The wide point must lie within 595.1 mm of the middle.";
        QTest::newRow("waist as wide as the board")
            << with([](BoardFigures& f) { f.waist = 500; })
            << "The waist must be more than 0 and less than the width, 500.0 mm.";
        // Each figure would do alone; only the pair is refused.
        QTest::newRow("waist and wide point") << with([](BoardFigures& f) {
            f.waist = 450;
            f.widePoint = 10;
        }) << "A board whose sides bow in is widest in two places: leave the wide point out.";
        QTest::newRow("roundness") << with([](BoardFigures& f) { f.noseRoundness = -0.1; })
                                   << "The nose's roundness must be from 0 (pointed) to 1 (round).";
        QTest::newRow("width of a round tail")
            << WithTail(ok, TailKind::Round, 200) << "A round or pin tail closes in a point: it has no tail width.";
        QTest::newRow("corners of a swallow") << with([](BoardFigures& f) {
            f.tailKind = TailKind::Swallow;
            f.tailCornerRadius = 10;
        }) << "Only a square or squash tail has a corner radius.";
        QTest::newRow("notch of a squash") << with([](BoardFigures& f) {
            f.tailKind = TailKind::Squash;
            f.swallowDepth = 100;
        }) << "Only a swallow tail has a swallow's depth.";
        // Equal is already too wide: 350 against 350.
        QTest::newRow("tail wider than 12 in from it")
            << WithTail(With12In(ok, 300, 350), TailKind::Squash, 350)
            << "The tail's width must be more than 0 and less than the width 304.8 mm from the tail, 350.0 mm.";
        // The limit is half the tail's width, 200 / 2 = 100, and the limit itself is refused.
        QTest::newRow("corners rounder than the tail") << with([](BoardFigures& f) {
            f.tailKind = TailKind::Squash;
            f.tailWidth = 200;
            f.tailCornerRadius = 100;
        }) << "The tail's corner radius must be from 0 to less than 100.0 mm.";
        // The limit is 304.8 less 0.1 mm, and it is itself refused. The row sets no tail kind, yet
        // the answer is about the depth, not the kind.
        QTest::newRow("swallow past 12 in") << with([](BoardFigures& f) { f.swallowDepth = 304.7; })
                                            << "The swallow's depth must be more than 0 and less than 304.7 mm.";
    }
    void refusals()
    {
        QFETCH(BoardFigures, figures);
        QFETCH(QString, words);
        const StationResult result = FromFigures(figures);
        QVERIFY(!result);
        // The words are compared whole, so rewording a message, or changing a limit or the
        // decimals printed in it, means changing the rows too.
        QCOMPARE(result.refusal, words);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestStationFigures)
#include "test_station_figures.moc"
