// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryWindows.h"
#include "design/Redraw.h"
#include "design/TrueFigures.h"
#include "platform/ImageCanvas.h"

#include <QTest>

Q_DECLARE_METATYPE(Sliders)

namespace {

using Windows = MemoryWindows;

// One redraw on the windows, its readouts kept.
void Run(Redraw& r, const Sliders& sliders, Windows& w)
{
    const Measures measures = r.run(sliders, w.surfaces());
    w.readouts = {measures.edit1, measures.edit2, measures.edit3};
}

// Delegates to a real surface and notes every pixel the redraw reads.
struct ReadLog : Canvas {
    explicit ReadLog(Canvas& inner) : inner(inner) {}
    Canvas& inner;
    mutable QList<QPoint> reads;

    void sync() { inner.Pen = Pen; }
    void MoveTo(int x, int y) override { inner.MoveTo(x, y); }
    void LineTo(int x, int y) override
    {
        sync();
        inner.LineTo(x, y);
    }
    void PolyBezier(std::span<const TPoint> p) override
    {
        sync();
        inner.PolyBezier(p);
    }
    TColor Pixels(int x, int y) const override
    {
        reads << QPoint(x, y);
        return inner.Pixels(x, y);
    }
    void TextOut(int x, int y, const QString& t) override { inner.TextOut(x, y, t); }
    int TextHeight(const QString& t) const override { return inner.TextHeight(t); }
};

struct LoggedWindows : Windows {
    ReadLog log{main.canvas()};
    Canvas& mainCanvas() override { return log; }
};

Sliders Shape(int sideBezier, int sideRadius, int lengthExtra, int endBezier, int endRadius, int widthExtra,
              int zoomPan = 600)
{
    return Sliders{sideBezier, sideRadius, lengthExtra, zoomPan, endBezier, endRadius, widthExtra};
}

TColor At(const ImageCanvas& c, int x, int y)
{
    return c.image().pixel(x, y) & 0xFFFFFF;
}

// Rows the red centre line covers.
QList<int> RedRows(const ImageCanvas& c)
{
    QList<int> rows;
    for (int y = 0; y < c.height(); ++y)
        if (At(c, 60, y) == clRed)
            rows << y;
    return rows;
}

} // namespace

class TestRedraw : public QObject {
    Q_OBJECT

private slots:
    void defaultOutlineIsMeasuredAndMarked()
    {
        Windows w;
        Redraw r;
        Run(r, Sliders{}, w);

        QCOMPARE(r.CentreX, 350);
        QCOMPARE(r.CentreY, 130);
        QCOMPARE(r.WidthMark, 200);
        QCOMPARE(r.LengthMark, 650);
        QCOMPARE(w.readouts, (QStringList{"1200", "280", "280"}));
        QVERIFY(r.OutlineDrawn);

        const QList<int> red = RedRows(w.main);
        QCOMPARE(red.size(), 2); // pen width 2
        QVERIFY(red.contains(130));
        for (int x = 50; x < 650; ++x)
            QCOMPARE(At(w.main, x, 130), clRed);
        QVERIFY(At(w.main, 650, 130) != clRed);

        for (int y = 131; y < 200; ++y) {
            if (red.contains(y))
                continue;
            QCOMPARE(At(w.main, 350, y), clBlack); // width measuring line
            QCOMPARE(At(w.main, 650, y), clBlack); // end line over the right end
            QCOMPARE(At(w.main, 500, y), clWhite);
        }
        for (int x = 50; x < 650; ++x)
            QCOMPARE(At(w.main, x, 200), clBlue); // the chord over the lower side
        QCOMPARE(At(w.main, 650, 200), clBlack);
        QCOMPARE(At(w.main, 200, 60), clBlack); // upper side
    }

    // A tail wider than the nose: the outline still mirrors itself about
    // Y = 130, and the red centre line, the centre and the corner readout
    // stay there, whichever end moved.
    void endsApartKeepTheCentreLine_data()
    {
        QTest::addColumn<int>("tailWidthExtra");
        QTest::newRow("wider tail") << 40;
        QTest::newRow("narrower tail") << -50;
        QTest::newRow("odd difference") << 7;
    }
    void endsApartKeepTheCentreLine()
    {
        QFETCH(int, tailWidthExtra);
        Sliders s;
        s.WidthExtra = 10;
        s.Tail = TailEnd{true, tailWidthExtra, 0, 0, 0};
        Windows w;
        Redraw r;
        Run(r, s, w);
        QCOMPARE(r.CentreY, 130);
        const QList<int> red = RedRows(w.main);
        QCOMPARE(red.size(), 2);
        QVERIFY(red.contains(130));
        // The nose's corners, then the tail's.
        QCOMPARE(w.readouts.at(2), QStringLiteral("%1 / %2").arg((70 + 10) * 4).arg((70 + tailWidthExtra) * 4));
        // The blue chord over the lower side starts at the tail's lower corner.
        QCOMPARE(At(w.main, 50, 200 + tailWidthExtra), clBlue);
    }

    // With the ends apart each end is read on its own side of the centre,
    // the length scan taken leftwards too: the length from the tail's end
    // to the nose's and the corner widths nose first, within the drawing's
    // 4 mm of the true figures, where the nose's half doubled missed by up
    // to 90 mm. The tail's measuring line goes with the next redraw. (An
    // end that bows in is read at the middle of its notch, as ever.)
    void endsApartReadoutsWithinTheTrueFigures_data()
    {
        QTest::addColumn<Sliders>("sliders");
        const auto apart = [](Sliders s, TailEnd tail) {
            tail.Apart = true;
            s.Tail = tail;
            return s;
        };
        const Sliders shortboard = Shape(100, 53, 379, 30, 41, 15);
        QTest::newRow("square tail") << apart(Shape(100, 53, 379, 30, 41, 5), {true, 25, 5, 0, -15});
        QTest::newRow("flat tail") << apart(shortboard, {true, 20, 0, 0, 0});
        QTest::newRow("tail rounder than the nose") << apart(Shape(0, 40, 300, 0, 0, 10), {true, 0, 50, 10, 0});
        QTest::newRow("pin tail, wide point forward") << apart(shortboard, {true, -50, 45, 20, 60});
        QTest::newRow("wide tail, short board") << apart(Shape(20, 10, 0, 10, 10, -30), {true, 60, 0, 0, -40});
        QTest::newRow("round tail, wider") << apart(Shape(60, 60, 330, 10, 25, 20), {true, 35, 12, 5, -20});
    }
    void endsApartReadoutsWithinTheTrueFigures()
    {
        QFETCH(Sliders, sliders);
        Windows w;
        Redraw r;

        Run(r, sliders, w);

        const Measurements truly = MeasureOutline(r.OutlinePoints).measured;
        QVERIFY2(qAbs(w.readouts.at(0).toDouble() - truly.length) <= 4,
                 qPrintable(QStringLiteral("%1 against %2").arg(w.readouts.at(0)).arg(truly.length)));
        const QStringList corners = w.readouts.at(2).split(QStringLiteral(" / "));
        QCOMPARE(corners.size(), 2);
        QVERIFY2(qAbs(corners[0].toDouble() - truly.rightCornerWidth) <= 4, qPrintable(w.readouts.at(2)));
        QVERIFY2(qAbs(corners[1].toDouble() - truly.leftCornerWidth) <= 4, qPrintable(w.readouts.at(2)));
        QVERIFY(r.TailMark);
        // Together again: the readouts as ever, and the window as a first
        // redraw of that outline leaves it, the tail's line erased.
        sliders.Tail.Apart = false;
        Run(r, sliders, w);
        Windows fresh;
        Redraw first;
        Run(first, sliders, fresh);
        QVERIFY(!r.TailMark);
        QCOMPARE(w.readouts, fresh.readouts);
        QVERIFY(w.main.image() == fresh.main.image());
    }

    void scansStartWhereTheyShouldAndStopAtFirstBlack()
    {
        LoggedWindows w;
        Redraw r;
        Run(r, Sliders{}, w);
        const QList<QPoint>& reads = w.log.reads;
        QCOMPARE(reads.first(), QPoint(350, 130)); // the width scan looks at the centre itself
        QCOMPARE(reads[reads.indexOf(QPoint(350, 200)) + 1], QPoint(351, 130)); // the length scan does not
        QCOMPARE(reads.last(), QPoint(650, 130));
        QCOMPARE(reads.size(), (200 - 130 + 1) + (650 - 351 + 1));
    }

    void measurements_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<int>("widthMark");
        QTest::addColumn<QStringList>("readouts");
        // Both sides on the centre line: each scan stops at its first pixel.
        QTest::newRow("WidthExtra -70") << Shape(0, 0, 100, 0, 0, -70) << 130 << QStringList{"4", "0", "0"};
        // The lower side bows below the scan's end: the line runs to the panel.
        QTest::newRow("WidthExtra 100, SideRadius 200")
            << Shape(0, 200, 100, 0, 0, 100) << 453 << QStringList{"1200", "1292", "680"};
        // Inside out: the scan meets the upper side, below the centre now.
        QTest::newRow("WidthExtra -100") << Shape(0, 0, 100, 0, 0, -100) << 160 << QStringList{"1200", "120", "-120"};
        QTest::newRow("longest") << Shape(0, 0, 400, 0, 0, 0) << 200 << QStringList{"1800", "280", "280"};
    }
    void measurements()
    {
        QFETCH(Sliders, sliders);
        QFETCH(int, widthMark);
        QFETCH(QStringList, readouts);
        Windows w;
        Redraw r;
        Run(r, sliders, w);
        QCOMPARE(r.WidthMark, widthMark);
        QCOMPARE(w.readouts, readouts);
        const int chordRow = r.OutlinePoints[0].Y;
        for (int y = r.CentreY + 2; y < r.WidthMark; ++y)
            QCOMPARE(At(w.main, r.CentreX, y), y == chordRow ? clBlue : clBlack);
    }

    void lengthFallsBackToTheClientWidth()
    {
        Windows w;
        w.main.resize(600, 608); // the right end lies beyond the window
        Redraw r;
        Run(r, Sliders{}, w);
        QCOMPARE(r.LengthMark, 600);
        QCOMPARE(w.readouts[0], QString::number((600 - 350) * 4));
    }

    void cornerWidthFollowsWidthExtraAlone_data()
    {
        QTest::addColumn<int>("widthExtra");
        QTest::addColumn<QString>("edit3");
        QTest::newRow("100") << 100 << "680";
        QTest::newRow("0") << 0 << "280";
        QTest::newRow("-70") << -70 << "0";
        QTest::newRow("-100") << -100 << "-120";
    }
    void cornerWidthFollowsWidthExtraAlone()
    {
        QFETCH(int, widthExtra);
        QFETCH(QString, edit3);
        for (const Sliders& s : {Shape(0, 0, 100, 0, 0, widthExtra), Shape(300, -80, 250, 60, 40, widthExtra)}) {
            Windows w;
            Redraw r;
            Run(r, s, w);
            QCOMPARE(w.readouts[2], edit3);
        }
    }

    void firstRunErasesNothing()
    {
        Windows w;
        // Where an erase with the all-zero starting points would paint white.
        w.main.canvas().MoveTo(0, 0);
        w.main.canvas().LineTo(40, 0);
        w.zoom.canvas().MoveTo(0, 0);
        w.zoom.canvas().LineTo(40, 0);
        Redraw r;
        Run(r, Sliders{}, w);
        QCOMPARE(At(w.main, 20, 0), clBlack);
        QCOMPARE(At(w.zoom, 20, 0), clBlack);
    }

    // Any run of redraws leaves exactly the picture of one redraw at the
    // last positions, red centre line included.
    void sequenceLeavesTheFreshPicture_data()
    {
        QTest::addColumn<QList<Sliders>>("sequence");
        QTest::newRow("defaults to curved") << QList<Sliders>{Sliders{}, Shape(120, 60, 250, 40, 30, 20, 450)};
        QTest::newRow("curved to defaults") << QList<Sliders>{Shape(300, -80, 400, 100, -60, 100, -200), Sliders{}};
        QTest::newRow("fallback to narrow")
            << QList<Sliders>{Shape(0, 200, 100, 0, 0, 100), Shape(10, 5, 0, 5, 60, -100, 900)};
        QTest::newRow("inside out to long")
            << QList<Sliders>{Shape(500, 200, 0, 100, 60, -100, 1000), Shape(0, 0, 400, 0, 0, 0, 0)};
        QTest::newRow("shorter") << QList<Sliders>{Sliders{}, Shape(0, 0, 0, 0, 0, 0)};
        QTest::newRow("longest to shortest") << QList<Sliders>{Shape(0, 0, 400, 0, 0, 0), Shape(0, 0, 0, 0, 0, 0)};
        QTest::newRow("longer, then back")
            << QList<Sliders>{Sliders{}, Shape(0, 0, 300, 0, 0, 0), Shape(0, 0, 100, 0, 0, 0)};
        QTest::newRow("curved, narrower, shorter")
            << QList<Sliders>{Shape(120, 60, 250, 40, 30, 20, 450), Shape(300, -80, 150, 100, -60, -40, 0),
                              Shape(10, 5, 0, 5, 60, -70, 900)};
        QTest::newRow("width fallback, inside out, defaults")
            << QList<Sliders>{Shape(0, 200, 100, 0, 0, 100), Shape(500, 200, 0, 100, 60, -100, 1000), Sliders{}};
        QTest::newRow("two units at a time") << [] {
            QList<Sliders> steps;
            for (int length = 100; length >= 80; length -= 2)
                steps << Shape(0, 0, length, 0, 0, 0);
            return steps;
        }();
    }
    void sequenceLeavesTheFreshPicture()
    {
        QFETCH(QList<Sliders>, sequence);
        Windows after;
        Redraw r;
        for (const Sliders& s : sequence)
            Run(r, s, after);

        Windows once;
        Redraw fresh;
        Run(fresh, sequence.last(), once);

        QCOMPARE(after.main.image(), once.main.image());
        QCOMPARE(after.zoom.image(), once.zoom.image());
        QCOMPARE(after.readouts, once.readouts);
    }

    void zoomPointsAndGuideLines()
    {
        Windows w;
        w.zoom.resize(100, 200); // one pixel a design unit both ways
        Redraw r;
        Run(r, Shape(0, 0, 100, 0, 0, 0, 500), w); // pan 500: right corners at X = 100
        const Outline expected{{{-500, 210},
                                {-300, 210},
                                {-100, 210},
                                {100, 210},
                                {100, 164},
                                {100, 116},
                                {100, 70},
                                {-100, 70},
                                {-300, 70},
                                {-500, 70},
                                {-500, 116},
                                {-500, 164},
                                {-500, 210}}};
        QVERIFY(r.ZoomPoints == expected);

        w.zoom.resize(200, 400);                 // two pixels a unit; corners at Y 80 and 360
        Run(r, Shape(0, 0, 100, 0, 0, 0, 0), w); // the left end in view
        QCOMPARE(At(w.zoom, 0, 220), clBlack);   // left end, x = 0
        QCOMPARE(At(w.zoom, 100, 80), clBlack);  // upper side
        QCOMPARE(At(w.zoom, 100, 360), clBlue);  // guide line 1 over the lower side
        QCOMPARE(At(w.zoom, 0, 173), clBlue);    // guide line 2 starts at point 10
        QCOMPARE(At(w.zoom, 0, 267), clBlue);    // guide line 3 starts at point 11
    }

    // Without a zoom window the main window is drawn, erased and measured as
    // with one, and no zoom surface is touched.
    void withoutZoomWindowTheMainWindowIsTheSame()
    {
        Windows with, without;
        Redraw withZoom, alone;
        for (const Sliders& s : {Shape(0, 0, 100, 0, 0, 0), Shape(40, 20, 250, 10, 5, 30, 300)}) {
            Run(withZoom, s, with);
            const Measures m =
                alone.run(s, {without.main.canvas(), without.main.width(), without.panelTop, nullptr, 0, 0});
            without.readouts = {m.edit1, m.edit2, m.edit3};
        }
        QCOMPARE(without.main.image(), with.main.image());
        QCOMPARE(without.readouts, with.readouts);
        QVERIFY(with.zoom.image() != without.zoom.image());
        QImage white(without.zoom.image().size(), without.zoom.image().format());
        white.fill(Qt::white);
        QCOMPARE(without.zoom.image(), white);
    }
};

QTEST_MAIN(TestRedraw)
#include "test_redraw.moc"
