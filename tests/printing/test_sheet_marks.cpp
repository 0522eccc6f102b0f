// SPDX-License-Identifier: GPL-3.0-or-later
// The marks a full-size print adds to its sheets: where the neighbours'
// edges fall, the registration crosses, the scale check on Page 1 and the
// fold line of a half-length template.
#include "RecordingPrinter.h"
#include "ScriptedDialogs.h"
#include "commands/PrintCommands.h"

#include "tests/support/MemoryView.h"

#include <QTest>
#include <algorithm>

namespace {

const DescriptionLines kDescription{QStringLiteral("Board nr 7"), QString(), QString(), QString()};

// Where the sheet's own drawing starts: its label.
std::vector<Drawn>::const_iterator Label(const std::vector<Drawn>& page)
{
    return std::find_if(page.begin(), page.end(), [](const Drawn& d) {
        return d.kind == Drawn::Text && d.points[0] == TPoint{100, 100};
    });
}

// Where the sheet's own drawing ends: after its last hatching line.
std::vector<Drawn>::const_iterator AfterHatching(const std::vector<Drawn>& page)
{
    auto last = std::find_if(page.rbegin(), page.rend(), [](const Drawn& d) { return d.pen.Width == 4; });
    return last.base();
}

// The default board, 4800 x 6800 dots, the start-up calibration: eight
// sheets, 240 dots of overlap; 23.6 dots a millimetre across, 24.1 down.
std::vector<std::vector<Drawn>> DefaultJob(bool halfLength = false)
{
    RecordingPrinter printer(4800, 6800);
    ScriptedDialogs dialogs(printer, true, 4800, 6800);
    MemoryView boxes(QStringLiteral("203"), QStringLiteral("282"));
    Outline printPoints{};
    PrintCommands::printOutline(printer, dialogs, boxes,
                                {ComputeOutline(Sliders{}), Sliders{}, kDescription, halfLength}, printPoints);
    return printer.pages;
}

QStringList EdgeLines(QList<int> xs)
{
    QStringList out;
    for (int x : xs)
        out << QStringLiteral("line pen 3 #909090 dash (%1,0) (%1,6800)").arg(x);
    return out;
}

// Crosses of arms 71 dots across and 72 down, in a pen of 3 dots, at the
// middles of the strips and at 15 mm from the top, the centre line's level
// (y 1591) and 15 mm from the bottom.
QStringList Crosses(QList<int> xs)
{
    QStringList out;
    for (int x : xs)
        for (int y : {362, 1591, 6438})
            out << QStringLiteral("line pen 3 #000000 (%1,%2) (%3,%2)").arg(x - 71).arg(y).arg(x + 72)
                << QStringLiteral("line pen 3 #000000 (%1,%2) (%1,%3)").arg(x).arg(y - 72).arg(y + 73);
    return out;
}

// The lines of the scale check on a page: the bars and their ticks.
struct ScaleBars {
    Drawn across;
    Drawn down;
    QList<int> ticksAcross; // x of the ticks on the bar across
    QList<int> ticksDown;   // y of the ticks on the bar down
    QStringList captions;
};

ScaleBars FindScaleBars(const std::vector<Drawn>& page)
{
    ScaleBars bars;
    const auto longest = [&](auto length) {
        Drawn best;
        for (auto d = page.begin(); d != Label(page); ++d)
            if (d->kind == Drawn::Line && d->pen.Color == clBlack && length(*d) > length(best))
                best = *d;
        return best;
    };
    const auto lengthAcross = [](const Drawn& d) {
        return d.points.empty() || d.points[0].Y != d.points[1].Y ? 0 : qAbs(d.points[1].X - d.points[0].X);
    };
    const auto lengthDown = [](const Drawn& d) {
        return d.points.empty() || d.points[0].X != d.points[1].X ? 0 : qAbs(d.points[1].Y - d.points[0].Y);
    };
    bars.across = longest(lengthAcross);
    bars.down = longest(lengthDown);
    for (auto d = page.begin(); d != Label(page); ++d) {
        if (d->kind == Drawn::Text)
            bars.captions << d->text;
        if (d->kind != Drawn::Line || d->pen.Color != clBlack || d->pen.Style != TPenStyle::psSolid)
            continue;
        if (lengthDown(*d) > 0 && lengthDown(*d) < 200 && d->points[0].Y == bars.across.points[0].Y)
            bars.ticksAcross << d->points[0].X;
        if (lengthAcross(*d) > 0 && lengthAcross(*d) < 200 && d->points[0].X == bars.down.points[0].X)
            bars.ticksDown << d->points[0].Y;
    }
    return bars;
}

} // namespace

class TestSheetMarks : public QObject {
    Q_OBJECT

private slots:
    // Page 8 has a neighbour on its left only, Page 4 on both sides, Page 1
    // on its right only. The dashed line lies where the neighbour's edge
    // falls, 240 dots in; the crosses at 120 dots in, where the neighbour
    // prints the same crosses: 4680 on one sheet is 120 on the next.
    void marksOfFirstMiddleAndLastSheet_data()
    {
        QTest::addColumn<int>("printed"); // 1 for the first sheet printed
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("edges");
        QTest::addColumn<QStringList>("crosses");
        QTest::newRow("first, Page 8") << 1 << "Page 8" << EdgeLines({240}) << Crosses({120});
        QTest::newRow("middle, Page 4") << 5 << "Page 4" << EdgeLines({240, 4560}) << Crosses({120, 4680});
        QTest::newRow("last, Page 1") << 8 << "Page 1" << EdgeLines({4560}) << Crosses({4680});
    }
    void marksOfFirstMiddleAndLastSheet()
    {
        QFETCH(int, printed);
        QFETCH(QString, label);
        QFETCH(QStringList, edges);
        QFETCH(QStringList, crosses);
        const std::vector<std::vector<Drawn>> pages = DefaultJob();
        QCOMPARE(pages.size(), size_t(8));
        const std::vector<Drawn>& page = pages[printed - 1];
        QCOMPARE(Label(page)->text, label);

        // Beneath the sheet's drawing: the dashed lines first, and on Page 1
        // nothing but the scale check after them.
        const QStringList beneath = Describe(page.begin(), Label(page));
        QCOMPARE(beneath.mid(0, edges.size()), edges);
        if (label != QStringLiteral("Page 1"))
            QCOMPARE(beneath.size(), edges.size());
        // Over it, after its last hatching line: the crosses.
        QCOMPARE(Describe(AfterHatching(page), page.end()), crosses);
    }

    // Neighbouring sheets print their crosses on the same spot of the
    // paper: sheet k + 1 lies PageWidth - overlap dots right of sheet k.
    void neighboursShareTheirCrosses()
    {
        const std::vector<std::vector<Drawn>> pages = DefaultJob();
        const auto crossCentres = [](const std::vector<Drawn>& page, bool right) {
            QList<QPoint> centres;
            for (auto d = AfterHatching(page); d != page.end(); ++d)
                if (d->points[0].X == d->points[1].X && (d->points[0].X > 2400) == right)
                    centres << QPoint(d->points[0].X, (d->points[0].Y + d->points[1].Y - 1) / 2);
            return centres;
        };
        for (size_t i = 0; i + 1 < pages.size(); ++i) {
            // pages[i + 1] is the sheet left of pages[i].
            QList<QPoint> left = crossCentres(pages[i + 1], true);
            const QList<QPoint> right = crossCentres(pages[i], false);
            for (QPoint& p : left)
                p.rx() -= 4800 - 240;
            QCOMPARE(left.size(), 3);
            QCOMPARE(left, right);
        }
    }

    // 100 mm across and down in the calibrated scale, the ticks a
    // centimetre apart, the first and the last 100 mm apart.
    void scaleBarsInTheCalibratedScale_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("across"); // 100 mm in dots
        QTest::addColumn<int>("down");
        // 100 x 4800 / 203 = 2364.5; 100 x 6800 / 282 = 2411.3.
        QTest::newRow("start-up calibration") << 4800 << 6800 << "203"
                                              << "282" << 2365 << 2411;
        // A4 at 1200 dots per inch: 100 x 9583 / 200 = 4791.5, the half to
        // the even neighbour; 100 x 13699 / 285 = 4806.7.
        QTest::newRow("A4 measured") << 9583 << 13699 << "200"
                                     << "285" << 4792 << 4807;
    }
    void scaleBarsInTheCalibratedScale()
    {
        QFETCH(int, pageWidth);
        QFETCH(int, pageHeight);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(int, across);
        QFETCH(int, down);
        RecordingPrinter printer(pageWidth, pageHeight);
        ScriptedDialogs dialogs(printer, true, pageWidth, pageHeight);
        MemoryView boxes(width, height);
        Outline printPoints{};

        PrintCommands::printOutline(printer, dialogs, boxes, {ComputeOutline(Sliders{}), Sliders{}, kDescription},
                                    printPoints);

        const ScaleBars bars = FindScaleBars(printer.pages.back());
        QCOMPARE(bars.captions, QStringList{"100 mm: check before cutting"});
        // Each bar paints its last dot: across + 1 dots from end to end.
        QCOMPARE(qAbs(bars.across.points[1].X - bars.across.points[0].X), across + 1);
        QCOMPARE(qAbs(bars.down.points[1].Y - bars.down.points[0].Y), down + 1);
        // Every tick at the dot nearest to its true distance from the corner.
        const TPoint corner = bars.across.points[0];
        QList<int> ticksAcross, ticksDown;
        for (int x : bars.ticksAcross)
            ticksAcross << qAbs(x - corner.X);
        for (int y : bars.ticksDown)
            ticksDown << qAbs(y - corner.Y);
        std::sort(ticksAcross.begin(), ticksAcross.end());
        std::sort(ticksDown.begin(), ticksDown.end());
        QCOMPARE(ticksAcross.size(), 11);
        QCOMPARE(ticksDown.size(), 11);
        QCOMPARE(ticksAcross.last(), across);
        QCOMPARE(ticksDown.last(), down);
        const double dotsPerMmAcross = double(pageWidth) / width.toInt();
        const double dotsPerMmDown = double(pageHeight) / height.toInt();
        for (int cm = 0; cm <= 10; ++cm) {
            QVERIFY(qAbs(ticksAcross[cm] - 10 * cm * dotsPerMmAcross) <= 0.5);
            QVERIFY(qAbs(ticksDown[cm] - 10 * cm * dotsPerMmDown) <= 0.5);
        }
        // Only Page 1 carries it.
        for (size_t i = 0; i + 1 < printer.pages.size(); ++i)
            QVERIFY(FindScaleBars(printer.pages[i]).captions.isEmpty());
    }

    // The bars meet 8 mm in from the left and the bottom edge of Page 1, of
    // the bottom row where there are rows: the last sheet printed. Page 1
    // holds the outline's left end, PageWidth - (e + 1) x overlap dots from
    // its left edge, and the outline is lifted by a third of the page: the
    // corner is free unless the board is long, and wide enough to reach it
    // while the row still holds it. Then the board is drawn over the bars,
    // which lie beneath the sheet's drawing. A board too wide for one row
    // leaves the bottom row's corner free.
    void scaleCheckInTheBottomLeftCorner_data()
    {
        QTest::addColumn<int>("lengthExtra");
        QTest::addColumn<int>("widthExtra");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QString>("label"); // of the sheet that carries the bars
        QTest::newRow("default board") << 100 << 0 << true << "Page 1";
        QTest::newRow("wide board, two rows") << 100 << 100 << true << "Page 1, row 2";
        QTest::newRow("long board") << 400 << 0 << true << "Page 1";
        // 185 units below the top at 6800 / 282 dots a unit, lifted by 2267:
        // the lower corners 6655 dots down, in the bottom 145.
        QTest::newRow("long board as wide as one row holds") << 400 << 35 << false << "Page 1";
        QTest::newRow("long and wide board, two rows") << 400 << 100 << true << "Page 1, row 2";
    }
    void scaleCheckInTheBottomLeftCorner()
    {
        QFETCH(int, lengthExtra);
        QFETCH(int, widthExtra);
        QFETCH(bool, clear);
        QFETCH(QString, label);
        Sliders sliders;
        sliders.LengthExtra = lengthExtra;
        sliders.WidthExtra = widthExtra;
        RecordingPrinter printer(4800, 6800);
        ScriptedDialogs dialogs(printer, true, 4800, 6800);
        MemoryView boxes(QStringLiteral("203"), QStringLiteral("282"));
        Outline printPoints{};

        PrintCommands::printOutline(printer, dialogs, boxes, {ComputeOutline(sliders), sliders, kDescription},
                                    printPoints);

        // 8 mm: 189 dots across, 193 down.
        const std::vector<Drawn>& page1 = printer.pages.back();
        QCOMPARE(Label(page1)->text, label);
        const ScaleBars bars = FindScaleBars(page1);
        QCOMPARE(bars.across.points[0], (TPoint{189, 6800 - 193}));
        QCOMPARE(bars.down.points[0], (TPoint{189, 6800 - 193}));
        // The whole curve lies within the box of its control points.
        const Drawn& outline =
            *std::find_if(page1.begin(), page1.end(), [](const Drawn& d) { return d.kind == Drawn::Bezier; });
        QRect outlineBox;
        for (const TPoint& p : outline.points)
            outlineBox |= QRect(p.X, p.Y, 1, 1);
        const auto lineBox = [](const Drawn& d) {
            return QRect(QPoint(d.points[0].X, d.points[0].Y), QPoint(d.points[1].X, d.points[1].Y)).normalized();
        };
        QCOMPARE(!outlineBox.intersects(lineBox(bars.across)) && !outlineBox.intersects(lineBox(bars.down)), clear);
    }
};

QTEST_MAIN(TestSheetMarks)
#include "test_sheet_marks.moc"
