// SPDX-License-Identifier: GPL-3.0-or-later
// The export, offsets and warning commands on a design shown as a station
// outline: they take the outline itself, not the nearest slider shape its
// seven sliders hold; and the figures leave out the widths 12 in from the
// ends of a board too short to have them.
#include "commands/ExportCommands.h"
#include "commands/OutlineWarning.h"
#include "design/BoardCurve.h"
#include "design/DesignCurve.h"
#include "design/StationFigures.h"
#include "printing/DxfExport.h"
#include "printing/ExportDrawing.h"
#include "printing/OffsetsTable.h"
#include "printing/SvgExport.h"
#include "tests/design/ShaperBoards.h"
#include "tests/support/TemporarySession.h"

#include <QFile>
#include <QtTest>

Q_DECLARE_METATYPE(Units)

namespace {

// A 5'6" x 21" swallow fish, its seven sliders holding a shape whose sides
// cross each other, which a command that took them would warn of.
Sliders FishOverCrossingSliders()
{
    BoardFigures fish;
    fish.length = 66 * MmPerInch;
    fish.width = 21 * MmPerInch;
    fish.tailKind = TailKind::Swallow;
    Sliders shown = CrossingSides();
    shown.Stations = FromFigures(fish).outline->design();
    return shown;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStationCommands : public QObject {
    Q_OBJECT

private slots:
    // "Export outline..." writes the station outline with the session's
    // description; the slider shape would draw another board.
    void exportShownWritesTheStations_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("svg") << "svg";
        QTest::newRow("dxf") << "dxf";
    }
    void exportShownWritesTheStations()
    {
        QFETCH(QString, suffix);
        TemporarySession t;
        t.session.CurrentBoard.SetDescription(0, QStringLiteral("Fish nr 4"));
        const Sliders shown = FishOverCrossingSliders();
        ExportCommands::exportShown("fish." + suffix, shown, t.session);

        const ExportDrawing expected(DesignCurve(shown), {QStringLiteral("Fish nr 4"), {}, {}, {}});
        const QByteArray bytes = suffix == "svg" ? SvgExport::encode(expected) : DxfExport::encode(expected);
        QCOMPARE(readBytes("fish." + suffix), bytes);
        QVERIFY(bytes != (suffix == "svg" ? SvgExport::encode(ExportDrawing(ComputeOutline(shown), {}))
                                          : DxfExport::encode(ExportDrawing(ComputeOutline(shown), {}))));
    }

    // "Export offsets..." reads the half-widths off the station outline.
    void exportOffsetsShownReadsTheStations_data()
    {
        QTest::addColumn<Units>("units");
        QTest::newRow("mm") << Units::Millimetres;
        QTest::newRow("in") << Units::Inches;
    }
    void exportOffsetsShownReadsTheStations()
    {
        QFETCH(Units, units);
        TemporarySession t;
        const Sliders shown = FishOverCrossingSliders();
        ExportCommands::exportOffsetsShown("fish.csv", shown, t.session, units);
        const CurveChain curve = DesignCurve(shown);
        QCOMPARE(readBytes("fish.csv"),
                 OffsetsTable::csv(OffsetsTable::stations(curve, OffsetsTable::defaultStepMm(units)), units));
        QVERIFY(curve.length() < BoardCurve(ComputeOutline(shown)).length() - 100);
    }

    // The warning before a print or an export is about the station
    // outline, a board, not about the crossing sides of the slider shape.
    void warningIsAboutTheStations()
    {
        Sliders shown = FishOverCrossingSliders();
        QCOMPARE(OutlineWarning::faultsOf(shown, Units::Millimetres), QString());
        shown.Stations.reset();
        QVERIFY(!OutlineWarning::faultsOf(shown, Units::Millimetres).isEmpty());
    }

    // `board --measure` writes the widths 12 in from the ends only for a
    // board of 610 mm and more, and the window's field stays empty below.
    void widthsAt12InOnlyFrom610Mm_data()
    {
        QTest::addColumn<double>("length");
        for (double length : {300.0, 609.7, 609.9, ShortestWith12InWidthsMm, 700.0, 2000.0})
            QTest::addRow("%.1f mm", length) << length;
    }
    void widthsAt12InOnlyFrom610Mm()
    {
        QFETCH(double, length);
        BoardFigures figures;
        figures.length = length;
        const StationResult made = FromFigures(figures);
        QVERIFY2(made, qPrintable(made.refusal));
        const TrueFigures measured = MeasureCurve(made.outline->curve());
        const bool has12In = length >= ShortestWith12InWidthsMm;
        const QStringList lines = FigureLines(measured.measured, Units::Millimetres);
        QCOMPARE(lines.filter(QStringLiteral("width at 12 in: ")).size(), has12In ? 1 : 0);
        QVERIFY(lines.first().startsWith(QStringLiteral("length: ")));
        QCOMPARE(lines.filter(QStringLiteral("corner width: ")).size(), 1);
        const QString shown = FigureTexts(measured.measured, Units::Inches)[2].value;
        QCOMPARE(shown.isEmpty(), !has12In);
    }
};

QTEST_MAIN(TestStationCommands)
#include "test_station_commands.moc"
