#include "FakeBoxes.h"
#include "ScriptedQuestion.h"
#include "platform/QtPrinter.h"
#include "platform/SetupDialog.h"
#include "printing/OutlinePrint.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

constexpr int kRenderDpi = 300;
constexpr int kDotsPerInch = 1200;

// What a user picks in the print dialog: A4 (595 x 842 pt) with margins of
// 14 pt at the sides and 17 pt at top and bottom, a printable area of
// 200.03 x 285.04 mm, written to a PDF file.
class ChoosePdf : public SetupDialog {
public:
    ChoosePdf(QtPrinter& printer, const QString& fileName) : printer_(printer), fileName_(fileName) {}

    bool Execute() override
    {
        printer_.SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(14, 17, 14, 17),
                                           QPageLayout::Point));
        printer_.SetOutputFileName(fileName_);
        return true;
    }

private:
    QtPrinter& printer_;
    QString fileName_;
};

QString Tool(const char* name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty())
        qFatal("%s not found: install poppler-utils to run this test", name);
    return path;
}

QByteArray Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

int PageCount(const QString& pdf)
{
    const QString info = QString::fromUtf8(Run(Tool("pdfinfo"), {pdf}));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return QString::fromUtf8(Run(Tool("pdftotext"), {"-f", number, "-l", number, "-layout", pdf, "-"}));
}

// One rendered row of a page, `row` pixels from the paper's top, with
// anti-aliasing off so that a pixel is either ink or paper.
QImage RenderRow(const QString& pdf, int page, int row, const QString& prefix)
{
    const QString number = QString::number(page);
    Run(Tool("pdftoppm"), {"-r",
                           QString::number(kRenderDpi),
                           "-gray",
                           "-aa",
                           "no",
                           "-aaVector",
                           "no",
                           "-f",
                           number,
                           "-l",
                           number,
                           "-y",
                           QString::number(row),
                           "-H",
                           "1",
                           "-W",
                           "100000",
                           "-singlefile",
                           pdf,
                           prefix});
    return QImage(prefix + ".pgm");
}

} // namespace

class TestPdfPrint : public QObject {
    Q_OBJECT

private slots:
    // The default board, 600 x 140 design units, is 1200 mm long on paper
    // when the sheets are laid side by side with their overlap.
    void defaultBoardPrintsAtFullSize()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
        QtPrinter printer;
        ChoosePdf dialog(printer, pdf);
        FakeBoxes boxes(QStringLiteral("200"), QStringLiteral("285"));
        const DescriptionLines description{QStringLiteral("Board nr 7"), QString(), QString(), QString()};
        Outline printPoints{};
        ScriptedQuestion question;

        OutlinePrint::print(printer, dialog, question, boxes, {ComputeOutline(Sliders{}), Sliders{}, description},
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
        std::sort(ink.begin(), ink.end());
        QList<QPair<double, double>> runs;
        for (double x : ink) {
            if (!runs.isEmpty() && x - runs.last().second <= 1.5)
                runs.last().second = x;
            else
                runs.append({x, x});
        }
        QVERIFY(runs.size() >= 2);
        const double left = (runs.first().first + runs.first().second) / 2;
        const double right = (runs.last().first + runs.last().second) / 2;
        const double lengthMm = (right - left) * 25.4 / kRenderDpi;
        qInfo("board length on paper: %.2f mm", lengthMm);
        QVERIFY2(qAbs(lengthMm - 1200) <= 1, qPrintable(QStringLiteral("%1 mm").arg(lengthMm)));
    }
};

QTEST_MAIN(TestPdfPrint)
#include "test_pdf_print.moc"
