// SPDX-License-Identifier: GPL-3.0-or-later
// Station outlines printed to PDF and read back with poppler as a user lays
// the sheets together: as many sheets as the grid has, and the board as
// long and as wide on paper as it is.
#include "PdfSheets.h"
#include "commands/PrintCommands.h"
#include "design/StationFigures.h"
#include "design/Units.h"
#include "platform/Dialogs.h"
#include "platform/QtPrinter.h"
#include "tests/support/MemoryView.h"
#include "tests/support/PdfPrinterOnly.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

Q_DECLARE_METATYPE(BoardFigures)

namespace {

// Letter with quarter-inch margins: a printable area of 8 x 10.5 in,
// exactly 203.2 x 266.7 mm and 9600 x 12600 dots, so that the calibration
// a user measures to a tenth of a millimetre is the true one.
const QPageLayout kLetter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                          QPageLayout::Point);
const QString kWidthMm = QStringLiteral("203.2");
const QString kHeightMm = QStringLiteral("266.7");

class ChooseLetterPdf : public Dialogs {
public:
    ChooseLetterPdf(QtPrinter& printer, const QString& fileName) : printer_(printer), fileName_(fileName) {}

    bool SetUpPrinter() override
    {
        printer_.SetPageLayout(kLetter);
        printer_.SetOutputFileName(fileName_);
        return true;
    }
    bool Preview(const std::function<PreviewPages(Printer&)>&) override
    {
        [] { QFAIL("a preview opened"); }();
        return false;
    }
    bool Ask(const QString&) override { return true; }

private:
    QtPrinter& printer_;
    QString fileName_;
};

double inches(double in)
{
    return in * MmPerInch;
}

BoardFigures Board(double length, double width)
{
    BoardFigures f;
    f.length = length;
    f.width = width;
    return f;
}

} // namespace

class TestStationPdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QtPrinter().PrintsToPdf()); }

    // The sheets in the file, by their labels, are the grid's: `columns`
    // across as the length needs, e = the length over a sheet less the
    // overlap, 193.04 mm, rounded, and N = e + 2; `rows` down as the half
    // below the centre line needs, the centre line 160 - 266.7 / 3 =
    // 71.1 mm down the first row and each row 256.54 mm below the one
    // above. Laid together by their crosses, the sheets give the board's
    // length tip to tip and its width near its middle within
    // 0.5 mm, and the stations every 100 mm from the tail's end.
    // BOARD_KEEP_PDF=1 keeps the PDF and says where.
    void laidTogetherAtTrueSize_data()
    {
        QTest::addColumn<BoardFigures>("figures");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // 3000 / 193.04 = 15.54; 71.1 + 350 mm below the centre line.
        QTest::newRow("3 m board") << Board(3000, 700) << 18 << 2;
        // 812.8 / 193.04 = 4.21; 71.1 + 104.8 mm.
        QTest::newRow("street deck 32 x 8 1/4") << Board(inches(32), inches(8.25)) << 6 << 1;
        // 3200.4 / 193.04 = 16.58; 71.1 + 393.7 mm.
        QTest::newRow("paddleboard 10'6 x 31") << Board(inches(126), inches(31)) << 19 << 2;
    }
    void laidTogetherAtTrueSize()
    {
        QFETCH(BoardFigures, figures);
        QFETCH(int, columns);
        QFETCH(int, rows);
        const StationResult made = FromFigures(figures);
        QVERIFY2(made, qPrintable(made.refusal));
        const CurveChain& curve = made.outline->curve();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        dir.setAutoRemove(!qEnvironmentVariableIsSet("BOARD_KEEP_PDF"));
        const QString pdf = dir.filePath(QStringLiteral("station.pdf"));
        QtPrinter printer;
        ChooseLetterPdf dialog(printer, pdf);
        MemoryView boxes(kWidthMm, kHeightMm);
        PrintedBoard board{{}, {}, {QStringLiteral("Board nr 7"), {}, {}, {}}};
        board.sliders.Stations = made.outline->design();
        board.options.stations = true;
        board.options.assemblyMap = true;
        Outline printPoints{};

        QVERIFY(PrintCommands::printOutline(printer, dialog, boxes, board, printPoints));
        if (!dir.autoRemove())
            qInfo("kept %s", qPrintable(pdf));
        QCOMPARE(printer.PageWidth(), 9600);
        QCOMPARE(printer.PageHeight(), 12600);

        // Row by row from the top, each from Page N down to Page 1, but for
        // those the grid leaves out.
        const SheetGrid grid = OutlinePrint::sheets(printer, {BoxLength::tenths(2032), BoxLength::tenths(2667)}, board);
        QCOMPARE(grid.columns, columns);
        QCOMPARE(grid.rows, rows);
        QStringList expected, printed;
        for (int row = 1; row <= rows; ++row)
            for (int page = columns; page >= 1; --page)
                if (grid.prints(row, page))
                    expected << (rows > 1 ? QStringLiteral("Page %1, row %2").arg(page).arg(row)
                                          : QStringLiteral("Page %1").arg(page));
        const QRegularExpression label(QStringLiteral("Page \\d+(?:, row \\d+)?"));
        const int pages = PageCount(pdf);
        for (int page = 1; page <= pages; ++page)
            printed << label.match(PageText(pdf, page)).captured();
        QCOMPARE(printed, expected);
        qInfo("%d sheets in %d rows of %d", pages, rows, columns);

        const LaidTogether laid =
            LayTogether(pdf, printer.PageLayout().paintRectPixels(kDotsPerInch), printer.PageWidth(),
                        printer.PageHeight(), columns, rows, dir.path(), true);
        QVERIFY2(laid.fault.isEmpty(), qPrintable(laid.fault));
        const double width = curve.widthAt(laid.widthAtMm);
        qInfo("laid together: %.2f mm long (true %.2f), %.2f mm wide %.1f mm from the tail (true %.2f)", laid.lengthMm,
              curve.length(), laid.widthMm, laid.widthAtMm, width);
        QVERIFY2(std::abs(laid.lengthMm - curve.length()) <= 0.5, qPrintable(QString::number(laid.lengthMm)));
        QVERIFY2(std::abs(laid.widthMm - width) <= 0.5, qPrintable(QString::number(laid.widthMm)));
        QStringList ticks;
        for (double at : laid.stationsMm)
            ticks << QString::number(at, 'f', 2);
        qInfo("ticks at %s", qPrintable(ticks.join(QStringLiteral(", "))));
        QCOMPARE(laid.stationsMm.size(), qsizetype(std::ceil(curve.length() / 100) - 1));
        for (int k = 1; k <= laid.stationsMm.size(); ++k)
            QVERIFY2(std::abs(laid.stationsMm[k - 1] - 100 * k) <= 0.5,
                     qPrintable(QStringLiteral("%1 mm at %2").arg(100 * k).arg(laid.stationsMm[k - 1])));
    }

private:
    PdfPrinterOnly pdfPrinterOnly_;
};

QTEST_MAIN(TestStationPdf)
#include "test_station_pdf.moc"
