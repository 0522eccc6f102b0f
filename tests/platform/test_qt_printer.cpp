#include "platform/EPrinter.h"
#include "platform/QtPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EPrinter& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

} // namespace

// The printer as it works on a machine without a printer installed: a PDF
// file at 1200 dots per inch.
class TestQtPrinter : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QtPrinter probe;
        if (!probe.PrintsToPdf())
            QSKIP("a printer is installed; these cases are for the PDF output");
    }

    void printableAreaInDotsFollowsTheOrientation()
    {
        QtPrinter printer;
        printer.SetPrinterIndex(-1);
        printer.SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        // A4, 595 x 842 pt, at 1200 dots per inch.
        QCOMPARE(printer.PageWidth(), 9917);
        QCOMPARE(printer.PageHeight(), 14033);
        printer.SetOrientation(TPrinterOrientation::poLandscape);
        QCOMPARE(printer.Orientation(), TPrinterOrientation::poLandscape);
        QCOMPARE(printer.PageWidth(), 14033);
        QCOMPARE(printer.PageHeight(), 9917);
    }

    // Each print starts from the default printer: nothing chosen before stays.
    void defaultPrinterForgetsEarlierChoices()
    {
        QtPrinter printer;
        const int width = printer.PageWidth();
        printer.SetOrientation(TPrinterOrientation::poLandscape);
        printer.SetOutputFileName(QStringLiteral("/tmp/earlier.pdf"));
        printer.SetPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));

        printer.SetPrinterIndex(-1);

        QCOMPARE(printer.Orientation(), TPrinterOrientation::poPortrait);
        QCOMPARE(printer.OutputFileName(), QString());
        QCOMPARE(printer.PageWidth(), width);
    }

    void errors_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("error");
        QTest::newRow("PDF without a file name")
            << 0 << "No file name was given for the PDF output; nothing was printed";
        QTest::newRow("PDF in a missing folder") << 1 << "Cannot write the PDF file /nonexistent/folder/out.pdf";
        QTest::newRow("canvas outside a job") << 2 << "Printing not in progress";
        QTest::newRow("new page outside a job") << 3 << "Printing not in progress";
        QTest::newRow("end outside a job") << 4 << "Printing not in progress";
        QTest::newRow("second job while printing") << 5 << "Printing in progress";
        QTest::newRow("printer change while printing") << 6 << "Printing in progress";
        QTest::newRow("no such printer") << 7 << "Printer index out of range";
    }
    void errors()
    {
        QFETCH(int, step);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QtPrinter printer;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        const std::function<void()> actions[] = {
            [&] { printer.BeginDoc(); },
            [&] {
                printer.SetOutputFileName(QStringLiteral("/nonexistent/folder/out.pdf"));
                printer.BeginDoc();
            },
            [&] { printer.Canvas(); },
            [&] { printer.NewPage(); },
            [&] { printer.EndDoc(); },
            [&] {
                printer.SetOutputFileName(pdf);
                printer.BeginDoc();
                printer.BeginDoc();
            },
            [&] {
                printer.SetOutputFileName(pdf);
                printer.BeginDoc();
                printer.SetPrinterIndex(-1);
            },
            [&] { printer.SetPrinterIndex(1000); },
        };
        QCOMPARE(ErrorOf(actions[step]), error);
    }

    // The calibration page stacks its instructions 100 dots apart: at 1200
    // dots per inch the default font must fit, and still be readable.
    void defaultFontFitsTheLineStep()
    {
        QTemporaryDir dir;
        QtPrinter printer;
        printer.SetOutputFileName(dir.filePath(QStringLiteral("font.pdf")));
        printer.BeginDoc();
        const int height = printer.Canvas().TextHeight(QStringLiteral("H"));
        printer.EndDoc();
        QVERIFY2(height <= 100 && height >= 80, qPrintable(QString::number(height)));
    }

    // After an abort the printer takes the next job.
    void abortLeavesThePrinterReady()
    {
        QTemporaryDir dir;
        QtPrinter printer;
        printer.SetOutputFileName(dir.filePath(QStringLiteral("first.pdf")));
        printer.BeginDoc();
        printer.Canvas().TextOut(100, 100, QStringLiteral("first"));
        printer.Abort();

        printer.SetOutputFileName(dir.filePath(QStringLiteral("second.pdf")));
        printer.BeginDoc();
        printer.Canvas().TextOut(100, 100, QStringLiteral("second"));
        printer.NewPage();
        printer.EndDoc();
        QVERIFY(QFile(dir.filePath(QStringLiteral("second.pdf"))).size() > 0);
    }
};

QTEST_MAIN(TestQtPrinter)
#include "test_qt_printer.moc"
