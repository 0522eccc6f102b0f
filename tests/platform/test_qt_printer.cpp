// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtPrinter.h"
#include "platform/UserError.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/PdfPrinterOnly.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns the outcome of an action into text that can be compared: the message of a UserError, or an
// empty string when the action ran to its end. An exception of another type is not caught here and
// escapes into the test.
QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const UserError& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

// A job of a few pages, each with text, a line and a curve.
void PrintPages(QtPrinter& printer, int pages)
{
    // No error is caught in this function. A throw from BeginDoc, a drawing call, NewPage or
    // EndDoc skips the rest of the job and reaches the caller, so a failure is seen wherever in
    // the job it comes up.
    printer.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        // The canvas is asked for again on each page, so no reference is kept across NewPage.
        Canvas& canvas = printer.Canvas();
        canvas.TextOut(100, 100, QStringLiteral("Page %1 of a job that must arrive whole").arg(page));
        DrawLine(canvas, {100, 300}, {5000, 3000});
        const TPoint curve[] = {{200, 4000}, {900, 3000}, {2000, 6000}, {4000, 4000}};
        canvas.PolyBezier(curve);
        // Only between pages: a job of 3 calls NewPage twice, and EndDoc closes the third page.
        if (page < pages)
            printer.NewPage();
    }
    printer.EndDoc();
}

// Names in a folder, sorted by name, which the list comparisons below rely on. Hidden and System
// are included so that a leftover with a leading dot, or a link that leads nowhere, is listed too.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// The printer as it works on a machine without a printer installed: a PDF
// file at 1200 dots per inch.
class TestQtPrinter : public QObject {
    Q_OBJECT

private slots:
    // Whatever printers the machine has, these cases print to PDF.
    void initTestCase() { QVERIFY(QtPrinter().PrintsToPdf()); }

    void printableAreaInDotsFollowsTheOrientation()
    {
        QtPrinter printer;
        // The default printer is chosen first and the layout second: choosing a printer drops the
        // layout set before it, as the next case checks.
        printer.SetPrinterIndex(-1);
        printer.SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        // A4, 595 x 842 pt, at 1200 dots per inch.
        QCOMPARE(printer.PageWidth(), 9917);
        // Points become dots by 1200 / 72, rounded to the nearest: 595 gives 9916.7 and so 9917,
        // 842 gives 14033.3 and so 14033.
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
        // Measured before anything is chosen, so the case does not depend on which paper size is
        // the default here.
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
        // An index into the array of actions in errors(): rows and actions must stay in the same
        // order and number.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("error");
        QTest::newRow("PDF without a file name")
            << 0 << "No file name was given for the PDF output; nothing was printed";
        QTest::newRow("PDF in a missing folder")
            << 1
            << "Cannot write the PDF file /nonexistent/folder/out.pdf: No such file or directory. Nothing was printed.";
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
        // Declared after the folder and so destroyed before it. This matters for the two rows that
        // fail with a job still open, whose output belongs in that folder.
        QtPrinter printer;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        // Only the action picked by the row runs, on a fresh printer. Its preparing calls run
        // inside ErrorOf as well, so an error from one of them shows up as the wrong message.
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
                // Without a file name the first BeginDoc would already fail, with the message of
                // row 0, and the second would never be reached.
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
        // At 1200 dots per inch, 80 to 100 dots are 4.8 to 6 points.
        QVERIFY2(height <= 100 && height >= 80, qPrintable(QString::number(height)));
    }

    // A complete job leaves its file and nothing beside it; an aborted one
    // leaves nothing, and an earlier file of that name as it was.
    void pdfAppearsOnlyWhenComplete()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QtPrinter printer;
        printer.SetOutputFileName(pdf);

        PrintPages(printer, 3);
        QCOMPARE(Entries(dir.path()), QStringList{"out.pdf"});
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray complete = written.readAll();
        QVERIFY(complete.startsWith("%PDF-"));
        // The end marker is the last thing in a PDF, so finding it after the right header shows
        // that the file was not cut short. Trimming drops a line break after the marker.
        QVERIFY(complete.trimmed().endsWith("%%EOF"));

        printer.BeginDoc();
        printer.Canvas().TextOut(100, 100, QStringLiteral("given up"));
        // The job is given up with one page finished and a second one begun.
        printer.NewPage();
        printer.Abort();
        QCOMPARE(Entries(dir.path()), QStringList{"out.pdf"});
        QVERIFY(written.seek(0));
        QCOMPARE(written.readAll(), complete);
    }

    void writeFailureLeavesNoFile_data()
    {
        QTest::addColumn<QByteArray>("earlier"); // the target's content before, if any
        QTest::newRow("new file") << QByteArray();
        QTest::newRow("over an earlier file") << QByteArray("an earlier template");
    }
    void writeFailureLeavesNoFile()
    {
        QFETCH(QByteArray, earlier);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        // An empty value stands for no file at all, not for a file of no length. The file object
        // closes at the end of this block, so the bytes are on disk before the printer starts.
        if (!earlier.isEmpty()) {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        QtPrinter printer;
        printer.SetOutputFileName(pdf);

        QString error;
        {
            // The limit lives only in this inner block. It has to be gone before the job at the
            // end of the case, which must succeed.
            const FileSizeLimit full(2048);
            error = ErrorOf([&] { PrintPages(printer, 20); });
        }

        QVERIFY2(error.startsWith(QStringLiteral("Cannot write the PDF file %1: File too large").arg(pdf)),
                 qPrintable(error));
        QVERIFY(error.endsWith(QStringLiteral("Nothing was saved.")));
        if (earlier.isEmpty()) {
            QCOMPARE(Entries(dir.path()), QStringList{});
        } else {
            QCOMPARE(Entries(dir.path()), QStringList{"out.pdf"});
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), earlier);
        }
        // The printer takes the next job.
        PrintPages(printer, 2);
        // That last job ran outside ErrorOf, so an error in it would fail the case by itself. The
        // listing is the same for both rows, whether the file is new or replaces the earlier one.
        QCOMPARE(Entries(dir.path()), QStringList{"out.pdf"});
    }

    // A device or a folder is no place for a file written beside it and
    // renamed over it: nothing is written there.
    void refusesWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("a device that is always full") << "/dev/full";
        QTest::newRow("a folder") << "folder";
    }
    void refusesWhatIsNoFile()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // filePath returns an absolute name unchanged, so /dev/full stays the device while
        // "folder" becomes the one just made in the temporary folder.
        const QString path = QDir(dir.path()).filePath(target);
        const QStringList besideBefore = Entries(QFileInfo(path).path());
        // The word struct is needed because the function stat hides the type of the same name.
        struct stat before {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &before), 0);
        QtPrinter printer;
        printer.SetOutputFileName(path);

        const QString error = ErrorOf([&] { PrintPages(printer, 2); });
        // Only the start and the end of the message are compared, as the words between them differ
        // with the kind of target.
        QVERIFY2(error.startsWith(QStringLiteral("Cannot write the PDF file %1: it is ").arg(path)), qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral(", not a file, and was left as it was. Nothing was printed.")),
                 qPrintable(error));

        struct stat after {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &after), 0);
        // The mode holds the file type as well as the permissions, so a plain file put in the
        // target's place would show here. The device number below tells one device from another.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(Entries(QFileInfo(path).path()), besideBefore);
    }

    // The files the printer is told to keep are never written over,
    // whatever link leads to them; a link to any other file is written
    // through, as before.
    void keepsItsKeptFiles_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a link to a kept file") << false << true;
        QTest::newRow("a hard link to a kept file") << true << true;
        QTest::newRow("a link to another file") << false << false;
    }
    void keepsItsKeptFiles()
    {
        QFETCH(bool, hardLink);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("board2.TDA"));
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the catalogue's bytes");
        }
        // A hard link is a second name for the same file and has no path to follow, so resolving
        // links cannot show that out.pdf is the kept file. The symbolic link does lead to it by
        // path.
        QVERIFY(hardLink ? ::link(QFile::encodeName(file).constData(), QFile::encodeName(pdf).constData()) == 0
                         : QFile::link(file, pdf));
        QtPrinter printer;
        printer.SetKeptFiles(kept ? QStringList{file} : QStringList{});
        printer.SetOutputFileName(pdf);

        const QString error = ErrorOf([&] { PrintPages(printer, 2); });

        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        if (kept) {
            // The message has to name the kept file itself, not the link that was given as the
            // output name.
            QVERIFY2(error.contains(QStringLiteral("design catalogue's own file %1").arg(file)), qPrintable(error));
            QCOMPARE(f.readAll(), QByteArray("the catalogue's bytes"));
            // The parentheses keep the macro from taking the comma between the names as the end of
            // its argument.
            QCOMPARE(Entries(dir.path()), (QStringList{"board2.TDA", "out.pdf"}));
        } else {
            QCOMPARE(error, QString());
            // Read under the file's own name, so the PDF went through the link and did not just
            // replace it.
            QVERIFY(f.readAll().startsWith("%PDF"));
        }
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
        // If the abort had left the first job open, this would throw "Printing in progress".
        printer.BeginDoc();
        printer.Canvas().TextOut(100, 100, QStringLiteral("second"));
        printer.NewPage();
        printer.EndDoc();
        // A missing file has size 0, so this also checks that the file exists.
        QVERIFY(QFile(dir.filePath(QStringLiteral("second.pdf"))).size() > 0);
    }

private:
    // Built with the test object and so in force before initTestCase runs, and until after the
    // last case.
    PdfPrinterOnly pdfPrinterOnly_;
};

QTEST_MAIN(TestQtPrinter)
#include "test_qt_printer.moc"
