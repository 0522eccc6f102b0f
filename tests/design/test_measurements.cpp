// SPDX-License-Identifier: GPL-3.0-or-later
// The true measurements of an outline against the same figures taken from
// the DXF export's polyline as ezdxf reads it, an independent reader of a
// polygon that keeps within 0.01 mm of the curve.
#include "MemoryWindows.h"
#include "ShaperBoards.h"
#include "design/Measurements.h"
#include "design/Redraw.h"
#include "design/TrueFigures.h"
#include "design/Units.h"
#include "printing/DxfExport.h"
#include "printing/ExportDrawing.h"
#include "tests/support/DxfOutline.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <optional>

Q_DECLARE_METATYPE(Sliders)

namespace {

constexpr double AgreeMm = 0.2;

// The readouts the window shows, from the redraw on the window's surfaces.
QStringList readouts(const Sliders& sliders)
{
    MemoryWindows windows;
    const Measures measures = Redraw().run(sliders, windows.surfaces());
    return {measures.edit1, measures.edit2, measures.edit3};
}

void addShaperBoards()
{
    QTest::addColumn<Sliders>("sliders");
    QTest::newRow("defaults") << Sliders{};
    QTest::newRow("1880 x 496 shortboard") << Shortboard();
    QTest::newRow("1000 mm deck with hooks") << DeckWithHooks();
    QTest::newRow("sides that cross") << CrossingSides();
    QTest::newRow("shortboard, pulled-in nose, wider square tail") << ShortboardWithSquareTail();
}

#define AGREE(ours, dxf)                                                                                               \
    QVERIFY2(                                                                                                          \
        std::abs((ours) - (dxf)) <= AgreeMm,                                                                           \
        qPrintable(QStringLiteral("%1: %2 here, %3 in the DXF").arg(#ours).arg(ours, 0, 'f', 3).arg(dxf, 0, 'f', 3)))

} // namespace

class TestMeasurements : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void agreeWithTheDxfExport_data() { addShaperBoards(); }
    void agreeWithTheDxfExport()
    {
        QFETCH(Sliders, sliders);
        const std::optional<DxfOutline> dxf = ExportAndReadDxf(sliders, dir_);
        QVERIFY(dxf);
        const Measurements m = Measure(BoardCurve(ComputeOutline(sliders)));
        const CurveExtent box = dxf->extent();
        qInfo("length %.3f, width %.3f at %.3f, 12 in from the ends %.3f and %.3f, corners %.3f and %.3f mm", m.length,
              m.width, m.widestAt, m.leftWidth12In, m.rightWidth12In, m.leftCornerWidth, m.rightCornerWidth);

        AGREE(m.length, box.width());
        AGREE(m.width, box.height());
        // Across the board at the station called widest, the DXF is as wide
        // as anywhere.
        AGREE(dxf->widthAt(m.widestAt), box.height());
        AGREE(m.leftWidth12In, dxf->widthAt(TwelveInchesMm));
        AGREE(m.rightWidth12In, dxf->widthAt(box.width() - TwelveInchesMm));
        AGREE(m.leftCornerWidth, dxf->cornerWidth(0));
        AGREE(m.rightCornerWidth, dxf->cornerWidth(dxf->rightCornerX));
    }

    // With the ends apart, the nose's and the tail's widths 12 inches in and
    // the wide point follow the tail, in the DXF as here.
    void endsApartAgainstTheDxfExport()
    {
        const Sliders apart = ShortboardWithSquareTail();
        const std::optional<DxfOutline> dxf = ExportAndReadDxf(apart, dir_);
        QVERIFY(dxf);
        const Measurements m = Measure(BoardCurve(ComputeOutline(apart)));
        const double length = dxf->extent().width();
        // The corners: the tail's (70 + 25) x 4 mm apart, the nose's (70 + 5) x 4.
        AGREE(dxf->cornerWidth(0), 380.0);
        AGREE(dxf->cornerWidth(dxf->rightCornerX), 300.0);
        AGREE(m.tailWidth12In(), dxf->widthAt(TwelveInchesMm));
        AGREE(m.noseWidth12In(), dxf->widthAt(length - TwelveInchesMm));
        // The square tail is wider than the pulled-in nose.
        QVERIFY2(dxf->widthAt(TwelveInchesMm) > dxf->widthAt(length - TwelveInchesMm) + 20,
                 qPrintable(QStringLiteral("%1 and %2")
                                .arg(dxf->widthAt(TwelveInchesMm))
                                .arg(dxf->widthAt(length - TwelveInchesMm))));
        // The widest station of the DXF, scanned every millimetre, lies well
        // behind the middle, as the measurement says; the maximum is flat,
        // so the widths there agree rather than the stations.
        double widest = 0, widestAt = 0;
        for (double station = 1; station < length - 1; station += 1) {
            const double w = dxf->widthAt(station);
            if (w > widest) {
                widest = w;
                widestAt = station;
            }
        }
        qInfo("tail %.1f, nose %.1f mm at 12 in; widest %.1f mm from the middle (DXF: %.1f)", m.tailWidth12In(),
              m.noseWidth12In(), m.widestFromMiddle(), widestAt - length / 2);
        QVERIFY(m.widestFromMiddle() < -100);
        QVERIFY(widestAt - length / 2 < -100);
        AGREE(dxf->widthAt(m.widestAt), widest);
        // The wide point at the middle: the wider tail alone moves the
        // widest place back by less.
        Sliders centred = apart;
        centred.Tail.WidePoint = 0;
        const Measurements c = Measure(BoardCurve(ComputeOutline(centred)));
        QVERIFY(c.widestFromMiddle() > m.widestFromMiddle() + 10);
    }

    // Where the board is widest is said only where its ends differ, on the
    // side the measurement puts it, and --measure's lines carry it then.
    void widePointSaidWhereEndsDiffer_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<QString>("said");
        Sliders together = Shortboard();
        together.Tail = {true, together.WidthExtra, together.EndRadius, together.EndBezier, 0};
        Sliders ahead = ShortboardWithSquareTail();
        ahead.Tail.WidthExtra = 0; // a narrow tail, the wide point well towards the nose
        ahead.Tail.WidePoint = 80;
        QTest::newRow("symmetric") << Shortboard() << QString();
        QTest::newRow("apart, tail as the nose") << together << QString();
        QTest::newRow("square tail, behind") << ShortboardWithSquareTail() << "behind the middle, towards the tail";
        QTest::newRow("narrow tail, ahead") << ahead << "ahead of the middle, towards the nose";
    }
    void widePointSaidWhereEndsDiffer()
    {
        QFETCH(Sliders, sliders);
        QFETCH(QString, said);
        const Measurements m = Measure(BoardCurve(ComputeOutline(sliders)));
        const QString text = WidePointText(m, Units::Millimetres);
        const QStringList lines = FigureLines(m, Units::Millimetres);
        if (said.isEmpty()) {
            QCOMPARE(text, QString());
            QCOMPARE(lines.size(), 4);
            return;
        }
        const QString distance = FormatWidth(std::abs(m.widestFromMiddle()), Units::Millimetres);
        QCOMPARE(text, QStringLiteral("Widest %1 %2").arg(distance, said));
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.last(), "wide point: " + text);
        // Both ends' widths where they differ, named, the nose first as
        // shapers write them, the unit once.
        QCOMPARE(lines[2], QStringLiteral("width at 12 in: nose %1 / tail %2")
                               .arg(QString::number(m.noseWidth12In(), 'f', 1),
                                    FormatWidth(m.tailWidth12In(), Units::Millimetres)));
        QCOMPARE(m.widestFromMiddle() > 0, said.startsWith("ahead"));
    }

    // An offsets table every 25 mm or every inch. Within a millimetre of
    // either end the outline runs almost along the line across, where the
    // polygon's chords, 0.01 mm from the curve, move the crossing by tenths:
    // those stations say nothing about either reader.
    void halfWidthsAgreeWithTheDxfExport_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<double>("step");
        const std::pair<const char*, Sliders> boards[] = {{"defaults", Sliders{}},
                                                          {"shortboard", Shortboard()},
                                                          {"deck with hooks", DeckWithHooks()},
                                                          {"sides that cross", CrossingSides()},
                                                          {"square tail", ShortboardWithSquareTail()}};
        for (const auto& [name, sliders] : boards) {
            QTest::addRow("%s, every 25 mm", name) << sliders << 25.0;
            QTest::addRow("%s, every inch", name) << sliders << MmPerInch;
        }
    }
    void halfWidthsAgreeWithTheDxfExport()
    {
        QFETCH(Sliders, sliders);
        QFETCH(double, step);
        const std::optional<DxfOutline> dxf = ExportAndReadDxf(sliders, dir_);
        QVERIFY(dxf);
        const BoardCurve curve(ComputeOutline(sliders));
        int compared = 0;
        for (int k = 0; k * step <= curve.length(); ++k) {
            const double station = k * step;
            if (station < 1 || station > curve.length() - 1)
                continue;
            const double ours = curve.halfWidthAt(station), theirs = dxf->halfWidthAt(station);
            QVERIFY2(std::abs(ours - theirs) <= AgreeMm,
                     qPrintable(QStringLiteral("at %1 mm: %2 here, %3 in the DXF").arg(station).arg(ours).arg(theirs)));
            ++compared;
        }
        QVERIFY(compared >= int(curve.length() / step) - 1);
    }

    // What the shaper saw: the readouts measure pixels on the drawing, the
    // true figures the curves.
    void readoutsAndTrueFigures_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<QStringList>("readouts");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("width");
        QTest::newRow("defaults") << Sliders{} << QStringList{"1200", "280", "280"} << "1200.0 mm"
                                  << "280.0 mm";
        QTest::newRow("1880 x 496 shortboard") << Shortboard() << QStringList{"1880", "496", "340"} << "1881.0 mm"
                                               << "499.0 mm";
        // Across: the corners 50 units from the centre line, 3/4 of 30 more.
        QTest::newRow("1000 mm deck with hooks") << DeckWithHooks() << QStringList{"1000", "288", "200"} << "1005.9 mm"
                                                 << "290.0 mm";
        // Across: each side's middle lies 3/4 of 185 less 20 units past the
        // centre line.
        QTest::newRow("sides that cross") << CrossingSides() << QStringList{"1660", "472", "-80"} << "1875.0 mm"
                                          << "475.0 mm";
    }
    void readoutsAndTrueFigures()
    {
        QFETCH(Sliders, sliders);
        QFETCH(QStringList, readouts);
        QFETCH(QString, length);
        QFETCH(QString, width);
        QCOMPARE(::readouts(sliders), readouts);
        const Measurements m = Measure(BoardCurve(ComputeOutline(sliders)));
        QCOMPARE(FormatMillimetres(m.length), length);
        QCOMPARE(FormatMillimetres(m.width), width);
    }
};

QTEST_MAIN(TestMeasurements)
#include "test_measurements.moc"
