// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ImageCanvas.h"

#include <QTest>

namespace {

// Pixels of one colour, as (x, y) pairs in row order.
QList<QPoint> PixelsOf(const QImage& image, TColor colour)
{
    QList<QPoint> out;
    // Qt gives a pixel as 0xAARRGGBB, so the mask drops the alpha byte before the comparison. Rows
    // run top to bottom and columns left to right, and tests compare the whole list, so an
    // expected list must stand in this same order.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == colour)
                out << QPoint(x, y);
    return out;
}

// Exact: one pixel of a slightly different shade makes the count fall short. An image without
// pixels counts as white.
bool AllWhite(const QImage& image)
{
    return PixelsOf(image, clWhite).size() == image.width() * image.height();
}

} // namespace

// QVariant can then carry the pen style, which addColumn and QFETCH need. It has to stand at
// global scope, ahead of its first use in the class.
Q_DECLARE_METATYPE(TPenStyle)

class TestCanvas : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds this table by its _data suffix and runs the test of the same name once for
    // each row.
    void lineToPaintsStartButNotEnd_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QList<QPoint>>("painted");
        QTest::newRow("right") << QPoint(2, 5) << QPoint(6, 5) << QList<QPoint>{{2, 5}, {3, 5}, {4, 5}, {5, 5}};
        // The expected pixels stand in image order, not drawing order: the line paints 6, 5, 4 and
        // leaves out its end at 3, and the list reads 4, 5, 6.
        QTest::newRow("left") << QPoint(6, 5) << QPoint(3, 5) << QList<QPoint>{{4, 5}, {5, 5}, {6, 5}};
        QTest::newRow("down") << QPoint(4, 1) << QPoint(4, 4) << QList<QPoint>{{4, 1}, {4, 2}, {4, 3}};
        QTest::newRow("up") << QPoint(4, 4) << QPoint(4, 1) << QList<QPoint>{{4, 2}, {4, 3}, {4, 4}};
        QTest::newRow("diagonal down right") << QPoint(1, 1) << QPoint(4, 4) << QList<QPoint>{{1, 1}, {2, 2}, {3, 3}};
        QTest::newRow("diagonal up left") << QPoint(4, 4) << QPoint(1, 1) << QList<QPoint>{{2, 2}, {3, 3}, {4, 4}};
        QTest::newRow("one step") << QPoint(4, 4) << QPoint(5, 4) << QList<QPoint>{{4, 4}};
        // Start and end coincide, and leaving out the end wins: nothing is painted.
        QTest::newRow("to itself") << QPoint(4, 4) << QPoint(4, 4) << QList<QPoint>{};
    }
    void lineToPaintsStartButNotEnd()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QList<QPoint>, painted);
        ImageCanvas surface(12, 12);
        surface.canvas().MoveTo(from.x(), from.y());
        surface.canvas().LineTo(to.x(), to.y());
        QCOMPARE(PixelsOf(surface.image(), clBlack), painted);
    }

    void lineToMovesTheCurrentPosition()
    {
        ImageCanvas surface(12, 12);
        Canvas& c = surface.canvas();
        c.MoveTo(1, 1);
        // Paints (1, 1) and (1, 2) only. The corner (1, 3) comes from the next call, which has it
        // as its start.
        c.LineTo(1, 3);
        c.LineTo(4, 3); // continues from (1, 3)
        QCOMPARE(PixelsOf(surface.image(), clBlack), (QList<QPoint>{{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}}));
    }

    void penColourAndWidth()
    {
        ImageCanvas surface(20, 20);
        Canvas& c = surface.canvas();
        c.Pen.Color = clRed;
        c.Pen.Width = 2;
        c.MoveTo(2, 10);
        c.LineTo(12, 10);
        const QList<QPoint> red = PixelsOf(surface.image(), clRed);
        QCOMPARE(red.size(), 20); // ten columns, two rows
        QVERIFY(PixelsOf(surface.image(), clBlack).isEmpty());
    }

    // Dashes keep their length on paper whatever the pen's width: at the
    // image's 96 dots per inch 3 mm are 11.3 dots, 2 mm 7.6, 6 mm 22.7,
    // 1.5 mm 5.7 and 0.5 mm 1.9.
    void dashedPenBreaksTheLine_data()
    {
        QTest::addColumn<TPenStyle>("style");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<double>>("pattern"); // ink, gap, ink, gap... in dots
        QTest::newRow("dash") << TPenStyle::psDash << 1 << QList<double>{11.3, 7.6};
        // Same pattern as the thin pen: a dash length that grew with the width, as Qt's own dash
        // patterns do, fails here.
        QTest::newRow("dash, wide pen") << TPenStyle::psDash << 3 << QList<double>{11.3, 7.6};
        // One period is 22.7 + 5.7 + 1.9 + 5.7 = 36 dots, so the surface holds about eight.
        QTest::newRow("dash dot") << TPenStyle::psDashDot << 1 << QList<double>{22.7, 5.7, 1.9, 5.7};
    }
    void dashedPenBreaksTheLine()
    {
        QFETCH(TPenStyle, style);
        QFETCH(int, width);
        QFETCH(QList<double>, pattern);
        ImageCanvas surface(300, 20);
        Canvas& c = surface.canvas();
        c.Pen.Width = width;
        c.Pen.Style = style;
        c.MoveTo(0, 10);
        c.LineTo(300, 10);
        // Runs of ink and of paper along the line's middle row.
        QList<int> runs{0};
        // The first run counts as ink, so even indexes are ink and odd ones paper. A line that
        // began with a gap would leave run 0 at length 0 and fail against its dash.
        bool ink = true;
        for (int x = 0; x < 300; ++x) {
            if ((c.Pixels(x, 10) == clBlack) != ink) {
                ink = !ink;
                runs << 0;
            }
            ++runs.last();
        }
        runs.removeLast(); // cut short by the surface's edge
        // Asks for two whole periods, so that a solid line, which leaves no complete run, cannot
        // pass the loop below unchecked.
        QVERIFY2(runs.size() >= 2 * pattern.size(), qPrintable(QString::number(runs.size())));
        // Runs are whole pixels while the pattern is fractional, hence the tolerance: 11.3 accepts
        // 11 or 12, and 1.9 accepts 1 or 2.
        for (int i = 0; i < runs.size(); ++i)
            QVERIFY2(qAbs(runs[i] - pattern[i % pattern.size()]) < 1,
                     qPrintable(QStringLiteral("run %1 of %2 dots").arg(i).arg(runs[i])));
    }

    void pixelsOutsideAreNeverBlack_data()
    {
        QTest::addColumn<QPoint>("at");
        // Valid coordinates are 0 to 7, so each row lies one pixel beyond one edge.
        QTest::newRow("left") << QPoint(-1, 3);
        QTest::newRow("above") << QPoint(3, -1);
        QTest::newRow("right") << QPoint(8, 3);
        QTest::newRow("below") << QPoint(3, 8);
    }
    void pixelsOutsideAreNeverBlack()
    {
        QFETCH(QPoint, at);
        ImageCanvas surface(8, 8);
        surface.canvas().Pen.Width = 20;
        surface.canvas().MoveTo(-10, 4);
        surface.canvas().LineTo(20, 4); // the whole surface is black now
        QCOMPARE(surface.canvas().Pixels(3, 3), clBlack);
        QVERIFY(surface.canvas().Pixels(at.x(), at.y()) != clBlack);
    }

    void polyBezierDrawnAgainInWhiteErasesIt()
    {
        // A start point and four segments of three points each, closed because the last point
        // repeats the first. The last segment leaves the surface on the left: its midpoint has x =
        // (10 - 30 - 15 + 10) / 8, about -3.
        const TPoint curve[] = {{10, 80},  {40, 120}, {160, 120}, {190, 80}, {220, 60}, {210, 20}, {190, 10},
                                {150, 20}, {50, 20},  {10, 10},   {-10, 25}, {-5, 60},  {10, 80}};
        ImageCanvas surface(240, 160);
        Canvas& c = surface.canvas();
        c.PolyBezier(curve);
        // Without this, a curve that was never drawn would pass the white check below.
        QVERIFY(PixelsOf(surface.image(), clBlack).size() > 400);
        // The second pass must cover exactly what the first one touched; a grey edge pixel left
        // behind would fail.
        c.Pen.Color = clWhite;
        c.PolyBezier(curve);
        QVERIFY(AllWhite(surface.image()));
    }

    void polyBezierWithStraightControlsIsAStraightLine()
    {
        const TPoint line[] = {{10, 20}, {30, 20}, {50, 20}, {70, 20}};
        ImageCanvas surface(100, 40);
        surface.canvas().PolyBezier(line);
        const QList<QPoint> black = PixelsOf(surface.image(), clBlack);
        QVERIFY(!black.isEmpty());
        for (const QPoint& p : black)
            QCOMPARE(p.y(), 20);
        // The curve's midpoint: (10 + 3 * 30 + 3 * 50 + 70) / 8 = 40.
        QVERIFY(black.contains(QPoint(40, 20)));
    }

    void textOutTopLeftOnOpaqueWhite()
    {
        ImageCanvas surface(200, 80);
        Canvas& c = surface.canvas();
        const int h = c.TextHeight("H");
        QVERIFY(h > 5);
        c.Pen.Width = 3;
        c.MoveTo(0, 30 + h / 2);
        c.LineTo(200, 30 + h / 2); // runs through the middle of the text box
        c.Pen.Color = clRed;       // the text stays black whatever the pen
        c.TextOut(20, 30, "HHHH");
        const QList<QPoint> black = PixelsOf(surface.image(), clBlack);
        int leftOfText = 0, insideBox = 0;
        for (const QPoint& p : black) {
            QVERIFY2(p.y() >= 30 - 1 || p.x() < 20, "text above its top edge");
            // Columns 20 to 25 count for neither side, which keeps the box's left edge out of both
            // totals.
            if (p.x() < 20)
                ++leftOfText;
            else if (p.x() > 25 && p.x() < 60)
                ++insideBox;
        }
        QVERIFY(leftOfText > 0); // the line still shows outside the text
        QVERIFY(insideBox > 0);  // the letters
        // Between the letters the white background has hidden the line.
        bool gapInLine = false;
        // One white pixel is enough, since the crossbars of the letters may lie on this same row.
        for (int x = 20; x < 60 && !gapInLine; ++x)
            gapInLine = c.Pixels(x, 30 + h / 2) == clWhite;
        QVERIFY(gapInLine);
    }

    void resizeGivesAWhiteSurfaceAndKeepsThePen()
    {
        ImageCanvas surface(10, 10);
        surface.canvas().Pen.Color = clBlue;
        // Something must be drawn before the resize, or a surface that kept its old pixels would
        // still look white.
        surface.canvas().MoveTo(0, 0);
        surface.canvas().LineTo(9, 0);
        surface.resize(30, 20);
        QCOMPARE(surface.width(), 30);
        QCOMPARE(surface.height(), 20);
        QVERIFY(AllWhite(surface.image()));
        QCOMPARE(surface.canvas().Pen.Color, clBlue);
    }
};

// Supplies main. The moc file is included after it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestCanvas)
#include "test_canvas.moc"
