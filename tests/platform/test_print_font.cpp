// SPDX-License-Identifier: GPL-3.0-or-later
// The printer's default font is sized from its metrics, not searched for;
// it must still be the font a search gives: the largest pixel size up to 9 pt
// whose lines fit the 100-dot step between printed lines.
#include "platform/QtPrinter.h"
#include "tests/support/PdfPrinterOnly.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

class TestPrintFont : public QObject {
    Q_OBJECT

private slots:
    // Whatever printers the machine has, these cases print to PDF.
    void initTestCase() { QVERIFY(QtPrinter().PrintsToPdf()); }

    // The same job on fonts in their cache and on fonts loaded afresh, in
    // both orientations.
    void largestSizeThatFits_data()
    {
        QTest::addColumn<bool>("emptyFontCache");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("fonts cached, portrait") << false << false;
        QTest::newRow("fonts loaded afresh, portrait") << true << false;
        QTest::newRow("fonts loaded afresh, landscape") << true << true;
    }
    void largestSizeThatFits()
    {
        QFETCH(bool, emptyFontCache);
        QFETCH(bool, landscape);
        QTemporaryDir dir;

        // The search, on a PDF device of the printer's resolution.
        QPdfWriter device(dir.filePath(QStringLiteral("search.pdf")));
        device.setResolution(1200);
        QFont font(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        int pixels = qRound(9.0 * device.logicalDpiY() / 72);
        auto height = [&](int size) {
            font.setPixelSize(size);
            return QFontMetrics(font, &device).height();
        };
        while (pixels > 1 && height(pixels) > 100)
            --pixels;
        const int expected = height(pixels);
        const int oneUp = height(pixels + 1);

        if (emptyFontCache)
            QFont::cleanup();
        QtPrinter printer;
        printer.SetOutputFileName(dir.filePath(QStringLiteral("font.pdf")));
        printer.SetOrientation(landscape ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait);
        printer.BeginDoc();
        const int got = printer.Canvas().TextHeight(QStringLiteral("H"));
        printer.EndDoc();
        QCOMPARE(got, expected);
        QVERIFY(got <= 100);
        QVERIFY(oneUp > 100 || pixels == qRound(9.0 * 1200 / 72));
    }

private:
    PdfPrinterOnly pdfPrinterOnly_;
};

QTEST_MAIN(TestPrintFont)
#include "test_print_font.moc"
