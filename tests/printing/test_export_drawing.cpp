// SPDX-License-Identifier: GPL-3.0-or-later
// The outline in the exports' coordinates: millimetres at true size, the
// left corners on x = 0, the centre line on y = 0, y upwards.
#include "KnownBoards.h"
#include "printing/ExportDrawing.h"

#include <QTest>

Q_DECLARE_METATYPE(KnownBoard)

namespace {

void addKnownBoards()
{
    QTest::addColumn<KnownBoard>("board");
    QTest::newRow("default") << DefaultBoard();
    QTest::newRow("every slider moved") << EverySliderMoved();
    QTest::newRow("sides overshoot the corners") << SidesOvershootTheCorners();
}

} // namespace

class TestExportDrawing : public QObject {
    Q_OBJECT

private slots:
    // The board's extent is the curve's, not its control points': on the
    // bowed design those lie 25 % farther out, and past the corners the
    // overshooting sides reach beyond every corner.
    void boundsAreTheTrueCurves_data() { addKnownBoards(); }
    void boundsAreTheTrueCurves()
    {
        QFETCH(KnownBoard, board);
        const ExportDrawing drawing(ComputeOutline(board.sliders), {});
        const ExportDrawing::Extent bounds = drawing.bounds();
        QVERIFY2(qAbs(bounds.left - board.left) < 1e-6, qPrintable(QString::number(bounds.left)));
        QVERIFY2(qAbs(bounds.right - board.right) < 1e-6, qPrintable(QString::number(bounds.right)));
        QVERIFY2(qAbs(bounds.bottom - board.bottom) < 1e-6, qPrintable(QString::number(bounds.bottom)));
        QVERIFY2(qAbs(bounds.top - board.top) < 1e-6, qPrintable(QString::number(bounds.top)));
        // The sheet of an SVG or PDF file: 10 mm all round.
        const ExportDrawing::Extent sheet = drawing.sheet();
        QCOMPARE(sheet.width(), bounds.width() + 20);
        QCOMPARE(sheet.height(), bounds.height() + 20);
        QCOMPARE(sheet.left, bounds.left - 10);
        QCOMPARE(sheet.top, bounds.top + 10);
    }

    // The polygon that a DXF file carries keeps within the tolerance of the
    // true curve both ways, starts at the lower left corner and is closed
    // without repeating it; straight sides take no more vertices than their
    // corners.
    void polygonKeepsToTheCurve_data()
    {
        QTest::addColumn<KnownBoard>("board");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("vertices"); // -1: as many as the curve needs
        QTest::newRow("default, 0.01 mm") << DefaultBoard() << 0.01 << 4;
        QTest::newRow("every slider moved, 0.01 mm") << EverySliderMoved() << 0.01 << -1;
        QTest::newRow("every slider moved, 0.5 mm") << EverySliderMoved() << 0.5 << -1;
        QTest::newRow("sides overshoot the corners, 0.01 mm") << SidesOvershootTheCorners() << 0.01 << -1;
    }
    void polygonKeepsToTheCurve()
    {
        QFETCH(KnownBoard, board);
        QFETCH(double, tolerance);
        QFETCH(int, vertices);
        const ExportDrawing drawing(ComputeOutline(board.sliders), {});
        const std::vector<QPointF> polygon = drawing.polygon(tolerance);
        if (vertices >= 0)
            QCOMPARE(int(polygon.size()), vertices);
        // The lower corners lie 70 + WidthExtra units below the centre line.
        QCOMPARE(polygon.front(), QPointF(0, -(70 + board.sliders.WidthExtra) * 2.0));
        QVERIFY(polygon.back() != polygon.front());
        const double deviation = Deviation(polygon, TrueOutline(board.sliders));
        QVERIFY2(deviation <= tolerance, qPrintable(QStringLiteral("%1 mm").arg(deviation)));
    }

    // As on the printed pages: the centre line from the left corners to the
    // right ones, and the description block from the x of the lower left
    // corner, its first line's top ten line steps above that corner, empty
    // lines left out but keeping their place.
    void centreLineAndDescription()
    {
        const ExportDrawing drawing(
            ComputeOutline(EverySliderMoved().sliders),
            {QStringLiteral("Board nr 7"), QString(), QStringLiteral("6'2\""), QStringLiteral("paulownia")});
        QCOMPARE(drawing.centreLine(), QLineF(0, 0, 1400, 0));
        const std::vector<ExportDrawing::TextLine> lines = drawing.descriptionLines();
        QCOMPARE(int(lines.size()), 3);
        // The lower corners lie 80 units below the centre line: y = -160.
        const double step = ExportDrawing::LineStepMm, em = ExportDrawing::TextSizeMm;
        QCOMPARE(lines[0].text, QStringLiteral("Board nr 7"));
        QCOMPARE(lines[0].baseline, QPointF(0, -160 + 10 * step - em));
        QCOMPARE(lines[1].text, QStringLiteral("6'2\""));
        QCOMPARE(lines[1].baseline, QPointF(0, -160 + 8 * step - em));
        QCOMPARE(lines[2].text, QStringLiteral("paulownia"));
        QCOMPARE(lines[2].baseline, QPointF(0, -160 + 7 * step - em));
    }
};

QTEST_GUILESS_MAIN(TestExportDrawing)
#include "test_export_drawing.moc"
