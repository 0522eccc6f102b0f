// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfSheets.h"
#include "commands/PrintCommands.h"
#include "platform/Dialogs.h"
#include "platform/QtPrinter.h"
#include "tests/support/MemoryView.h"
#include "tests/support/PdfPrinterOnly.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

constexpr int kRenderDpi = 300;

// What a user picks in the print dialog: A4 (595 x 842 pt) with margins of
// 14 pt at the sides and 17 pt at top and bottom, a printable area of
// 200.03 x 285.04 mm, written to a PDF file; a question is answered yes.
class ChoosePdf : public Dialogs {
public:
    ChoosePdf(QtPrinter& printer, const QString& fileName) : printer_(printer), fileName_(fileName) {}

    bool SetUpPrinter() override
    {
        printer_.SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(14, 17, 14, 17),
                                           QPageLayout::Point));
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

// One rendered row of a page, `row` pixels from the paper's top.
QImage RenderRow(const QString& pdf, int page, int row, const QString& prefix)
{
    return RenderArea(pdf, page, kRenderDpi, QRect(0, row, 100000, 1), prefix);
}

} // namespace

class TestPdfPrint : public QObject {
    Q_OBJECT

private slots:
    // Whatever printers the machine has, these cases print to PDF.
    void initTestCase() { QVERIFY(QtPrinter().PrintsToPdf()); }

    // The default board, 600 x 140 design units, is 1200 mm long on paper
    // when the sheets are laid side by side with their overlap.
    void defaultBoardPrintsAtFullSize()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
        QtPrinter printer;
        ChoosePdf dialog(printer, pdf);
        MemoryView boxes(QStringLiteral("200"), QStringLiteral("285"));
        const DescriptionLines description{QStringLiteral("Board nr 7"), QString(), QString(), QString()};
        Outline printPoints{};

        PrintCommands::printOutline(printer, dialog, boxes, {ComputeOutline(Sliders{}), Sliders{}, description},
                                    printPoints);

        // The boxes state the printable width to within 0.05 mm, which keeps
        // the scale error below 0.3 mm over the board; the height only places
        // the board on the sheet.
        const int pageWidth = printer.PageWidth();
        QVERIFY2(qAbs(pageWidth * 25.4 / kDotsPerInch - 200) < 0.05, qPrintable(QString::number(pageWidth)));
        QVERIFY2(qAbs(printer.PageHeight() * 25.4 / kDotsPerInch - 285) < 0.1,
                 qPrintable(QString::number(printer.PageHeight())));

        // 600 units at 200 mm over 9450 dots span 6.3 sheets less overlap: 8 pages.
        const int pages = PageCount(pdf);
        QCOMPARE(pages, 8);
        for (int page = 1; page <= pages; ++page) {
            const QString label = QStringLiteral("Page %1").arg(pages - page + 1);
            QVERIFY2(PageText(pdf, page).contains(QRegularExpression("\\b" + label + "\\b")), qPrintable(label));
        }
        QVERIFY(PageText(pdf, pages).contains(QStringLiteral("Board nr 7")));

        // A row 60 mm into the printable area crosses both ends of the board
        // and nothing else near them. Sheet k (labelled "Page k") lies
        // (k - 1) sheets less the overlap to the right of sheet 1.
        const QRect printable = printer.PageLayout().paintRectPixels(kRenderDpi);
        const int row = printable.top() + 60 * kRenderDpi * 10 / 254;
        const double step = double(pageWidth - pageWidth / 20) * kRenderDpi / kDotsPerInch;
        QList<double> ink;
        for (int page = 1; page <= pages; ++page) {
            const QImage strip = RenderRow(pdf, page, row, dir.filePath(QStringLiteral("row")));
            QVERIFY(!strip.isNull());
            const int sheet = pages - page + 1;
            for (int x = 0; x < strip.width(); ++x)
                if (qGray(strip.pixel(x, 0)) < 128)
                    ink << (sheet - 1) * step + x;
        }
        // Runs of ink along the row; the first and the last are the board's ends.
        const QList<QPair<double, double>> runs = Runs(ink);
        QVERIFY(runs.size() >= 2);
        const double left = (runs.first().first + runs.first().second) / 2;
        const double right = (runs.last().first + runs.last().second) / 2;
        const double lengthMm = (right - left) * 25.4 / kRenderDpi;
        qInfo("board length on paper: %.2f mm", lengthMm);
        QVERIFY2(qAbs(lengthMm - 1200) <= 1, qPrintable(QStringLiteral("%1 mm").arg(lengthMm)));
    }

    // The user prints the calibration page, types the printable width they
    // measured, prints, and lays each sheet on its neighbour so that their
    // registration crosses meet: the default board is then 1200 mm long.
    // Read at the printer's own 1200 dots per inch, a pixel is a dot.
    void sheetsLaidTogetherByTheirCrosses()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
        QtPrinter printer;
        ChoosePdf dialog(printer, pdf);
        // What the calibration page measures: 200.03 x 285.04 mm.
        const QRectF printableMm =
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(14, 17, 14, 17), QPageLayout::Point)
                .paintRect(QPageLayout::Millimeter);
        MemoryView boxes(QString::number(qRound(printableMm.width())), QString::number(qRound(printableMm.height())));
        Outline printPoints{};

        PrintCommands::printOutline(printer, dialog, boxes, {ComputeOutline(Sliders{}), Sliders{}, {}}, printPoints);

        const int pages = PageCount(pdf);
        QCOMPARE(pages, 8);
        const QRect printable = printer.PageLayout().paintRectPixels(kDotsPerInch);
        QCOMPARE(printable.width(), printer.PageWidth());
        const int strip = printable.width() / 16; // the overlap, a twentieth, and a little more
        const QRect leftStrip(printable.left(), printable.top(), strip, printable.height());
        const QRect rightStrip(printable.right() + 1 - strip, printable.top(), strip, printable.height());
        // Sheet k is labelled Page k and is page pages - k + 1 of the file.
        const auto crossesOn = [&](int sheet, const QRect& area) {
            const QImage image = RenderArea(pdf, pages - sheet + 1, kDotsPerInch, area, dir.filePath("strip"));
            QList<QPointF> crosses = FindCrosses(image, kDotsPerInch);
            for (QPointF& cross : crosses)
                cross += area.topLeft();
            return crosses;
        };

        // Where each sheet lies, in pixels of Page 1, found by its crosses.
        QList<QPointF> origin{QPointF(0, 0)};
        QList<QPointF> firstCrosses;
        for (int sheet = 1; sheet < pages; ++sheet) {
            const QList<QPointF> mine = crossesOn(sheet, rightStrip);
            if (sheet == 1)
                firstCrosses = mine;
            const QList<QPointF> next = crossesOn(sheet + 1, leftStrip);
            QCOMPARE(mine.size(), 3);
            QCOMPARE(next.size(), 3);
            const QPointF shift = mine[0] - next[0];
            for (int i = 1; i < 3; ++i)
                QVERIFY2(QLineF(mine[i] - next[i], shift).length() <= 1,
                         qPrintable(QStringLiteral("sheet %1, cross %2").arg(sheet).arg(i)));
            // Side by side, one sheet less the overlap apart, and level.
            QVERIFY2(qAbs(shift.x() - (printer.PageWidth() - printer.PageWidth() / 20)) <= 1,
                     qPrintable(QString::number(shift.x())));
            QVERIFY2(qAbs(shift.y()) <= 1, qPrintable(QString::number(shift.y())));
            origin << origin.last() + shift;
            qInfo("sheet %d lies %.1f dots right of sheet %d, %.1f dots lower", sheet + 1, shift.x(), sheet, shift.y());
        }

        // A row half-way between the top and the middle crosses runs across
        // the board's ends and none of the marks. The first and the last
        // black on it, over all sheets laid together, are the ends: the
        // outline's 8-dot pen.
        const int row = qRound((firstCrosses[0].y() + firstCrosses[1].y()) / 2);
        QList<double> ink;
        for (int sheet = 1; sheet <= pages; ++sheet) {
            const QImage line =
                RenderArea(pdf, pages - sheet + 1, kDotsPerInch,
                           QRect(0, row - qRound(origin[sheet - 1].y()), 100000, 1), dir.filePath("row"));
            for (int x = 0; x < line.width(); ++x)
                if (Black(line, x, 0))
                    ink << origin[sheet - 1].x() + x + 0.5;
        }
        const QList<QPair<double, double>> runs = Runs(ink);
        QVERIFY(runs.size() >= 2);
        for (const auto& end : {runs.first(), runs.last()})
            QVERIFY2(qAbs(end.second - end.first + 1 - 8) <= 1,
                     qPrintable(QStringLiteral("an end %1 dots wide").arg(end.second - end.first + 1)));
        const double lengthDots =
            (runs.last().first + runs.last().second) / 2 - (runs.first().first + runs.first().second) / 2;
        const double lengthMm = lengthDots * 25.4 / kDotsPerInch;
        qInfo("board laid together by its crosses: %.1f dots, %.2f mm", lengthDots, lengthMm);
        QVERIFY2(qAbs(lengthMm - 1200) <= 1, qPrintable(QStringLiteral("%1 mm").arg(lengthMm)));
    }

    // A board 1881 x 500 mm on A4 portrait, printed as a clean template with
    // its stations: two rows of eleven sheets. Laid together by the crosses
    // that neighbours share, across the first row and down where the board
    // is widest, the sheets give its length along the centre line, tip to
    // tip, and its width, twice the distance from the centre line to the
    // rail at its widest. BOARD_KEEP_PDF=1 keeps the PDF and says where.
    void wideBoardLaidTogetherByItsCrosses()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        dir.setAutoRemove(!qEnvironmentVariableIsSet("BOARD_KEEP_PDF"));
        const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
        QtPrinter printer;
        ChoosePdf dialog(printer, pdf);
        MemoryView boxes(QStringLiteral("200"), QStringLiteral("285"));
        Outline printPoints{};
        // The 6'2" shortboard's shape, its corners 10 units farther out and
        // its sides bowing 3/4 of 40 units past them: 125 units each side.
        const Sliders wide{100, 40, 379, 600, 30, 41, 25};
        PrintedBoard board{ComputeOutline(wide), wide, {QStringLiteral("Board nr 7"), {}, {}, {}}};
        board.options.constructionLines = false;
        board.options.stations = true;
        board.options.assemblyMap = true;

        PrintCommands::printOutline(printer, dialog, boxes, board, printPoints);
        if (!dir.autoRemove())
            qInfo("kept %s", qPrintable(pdf));

        // Row by row from the top, each from Page 11 down to Page 1, less
        // the two ends of row 2, which have nothing to cut; the others keep
        // their numbers, and Page 1 of row 1 says which were left out.
        constexpr int columns = 11, rows = 2;
        const QList<QPoint> leftOut{{1, 2}, {11, 2}};
        QStringList expected, printed;
        for (int row = 1; row <= rows; ++row)
            for (int page = columns; page >= 1; --page)
                if (!leftOut.contains(QPoint(page, row)))
                    expected << QStringLiteral("Page %1, row %2").arg(page).arg(row);
        const QRegularExpression label(QStringLiteral("Page \\d+, row \\d+"));
        for (int page = 1, count = PageCount(pdf); page <= count; ++page)
            printed << label.match(PageText(pdf, page)).captured();
        QCOMPARE(printed, expected);
        const QString page1 = PageText(pdf, int(expected.indexOf(QStringLiteral("Page 1, row 1"))) + 1).simplified();
        QVERIFY2(page1.contains(QStringLiteral("Pages 1 and 11 of row 2 are not printed: nothing to cut.")),
                 qPrintable(page1));

        const LaidTogether laid = LayTogether(pdf, printer.PageLayout().paintRectPixels(kDotsPerInch),
                                              printer.PageWidth(), printer.PageHeight(), columns, rows, dir.path());
        QVERIFY2(laid.fault.isEmpty(), qPrintable(laid.fault));
        const double lengthMm = laid.lengthMm, widthMm = laid.widthMm;
        qInfo("1881 x 500 mm board laid together by its crosses: %.2f x %.2f mm", lengthMm, widthMm);
        QVERIFY2(qAbs(lengthMm - 1881) <= 1, qPrintable(QStringLiteral("%1 mm long").arg(lengthMm)));
        QVERIFY2(qAbs(widthMm - 500) <= 1, qPrintable(QStringLiteral("%1 mm wide").arg(widthMm)));
    }

private:
    PdfPrinterOnly pdfPrinterOnly_;
};

QTEST_MAIN(TestPdfPrint)
#include "test_pdf_print.moc"
