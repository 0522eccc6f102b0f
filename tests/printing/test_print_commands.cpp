// SPDX-License-Identifier: GPL-3.0-or-later
// "Print outline", "Calibrate Printer" and "Print Portriat" in the main
// window, through the system's print dialog, printing to PDF files.
#include "PdfSheets.h"
#include "RecordingPrinter.h"
#include "ScriptedDialogs.h"
#include "commands/PrintCommands.h"
#include "design/BoardCurve.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PdfPrinterOnly.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString PdfInfo(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        qFatal("pdfinfo not found: install poppler-utils to run this test");
    QProcess process;
    process.start(tool, {pdf});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        qFatal("pdftotext not found: install poppler-utils to run this test");
    QProcess process;
    process.start(tool, {"-layout", pdf, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Answers the modal windows a click opens, as a user would: the print
// dialog is confirmed with printing to a PDF file, or cancelled when no file
// is given; a message box is read and closed, which answers a question
// with No; the print preview is read, then closed or printed from.
class User : public QObject {
public:
    explicit User(const QString& outputFile) : outputFile_(outputFile)
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &User::Answer);
        timer_.start();
    }

    QStringList seen;
    // The paper confirmed in the last print dialog, and its printable area
    // in dots.
    QPageLayout layout;
    QSize page;
    // The boxes of the preview's map, row by row, and the line above them.
    QStringList sheets;
    QString assembly;
    bool printFromPreview = false;
    // What the tape reads, for each question that asks it.
    QStringList tapes;

private:
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            seen << QStringLiteral("print dialog");
            if (outputFile_.isEmpty()) {
                dialog->reject();
                return;
            }
            // A PDF file, whatever printers are installed.
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            QVERIFY2(printers, "the print dialog has no printer list");
            printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            QVERIFY2(file, "the print dialog has no output file box");
            file->setText(outputFile_);
            dialog->accept();
            layout = dialog->printer()->pageLayout();
            page = QSize(dialog->printer()->width(), dialog->printer()->height());
        } else if (auto* question = qobject_cast<QInputDialog*>(modal)) {
            // Read; answered with the next of `tapes`, or cancelled.
            seen << question->labelText();
            if (tapes.isEmpty()) {
                question->reject();
                return;
            }
            question->setTextValue(tapes.takeFirst());
            question->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->text();
            box->close();
        } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal); preview && preview != preview_) {
            preview_ = preview;
            seen << QStringLiteral("%1: %2 pages")
                        .arg(preview->windowTitle())
                        .arg(preview->findChild<QPrintPreviewWidget*>()->pageCount());
            sheets.clear();
            for (const QLabel* sheet : preview->findChildren<QLabel*>(QStringLiteral("Sheet")))
                sheets << sheet->text();
            if (const auto* line = preview->findChild<QLabel*>(QStringLiteral("Assembly")))
                assembly = line->text();
            if (!printFromPreview) {
                preview->reject();
                return;
            }
            for (QAction* action : preview->findChildren<QAction*>())
                if (action->text() == QStringLiteral("Print"))
                    QTimer::singleShot(0, action, &QAction::trigger); // its print dialog is answered on the next round
        }
    }

    QString outputFile_;
    QPointer<QPrintPreviewDialog> preview_;
    QTimer timer_;
};

} // namespace

class TestPrintCommands : public QObject {
    Q_OBJECT

private slots:
    // Whatever printers the machine has, these cases print to PDF.
    void initTestCase() { QVERIFY(QtPrinter().PrintsToPdf()); }

    void init()
    {
        workingDirectory_ = std::make_unique<WorkingDirectory>(); // where the catalogue opens
        windows_ = std::make_unique<Windows>();
        Form1 = &windows_->Form1;
        Controls = &windows_->Controls;
        Session = &windows_->Session;
        Form1->Button1Click(nullptr);
    }
    void cleanup()
    {
        windows_.reset();
        workingDirectory_.reset();
    }

    void porExchangesAnyTexts_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::newRow("measured") << "201"
                                  << "279";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one empty") << ""
                                   << "282";
        QTest::newRow("not numbers") << "abc"
                                     << " 1 2 ";
    }
    void porExchangesAnyTexts()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        Controls->pw->setText(width);
        Controls->ph->setText(height);

        Controls->por->setChecked(false);
        QCOMPARE(Controls->pw->text(), height);
        QCOMPARE(Controls->ph->text(), width);

        Controls->por->setChecked(true);
        QCOMPARE(Controls->pw->text(), width);
        QCOMPARE(Controls->ph->text(), height);
    }

    // A cancelled job prints nothing and keeps no calibration: the next run
    // starts with the boxes' defaults.
    void printOutlineCancelled()
    {
        Controls->pw->setText(QStringLiteral("201"));
        User user{QString()};

        QTest::mouseClick(Controls->Button2, Qt::LeftButton);

        QCOMPARE(user.seen, QStringList{"print dialog"});
        QCOMPARE(Controls->pw->text(), QStringLiteral("201"));
        Restart();
        QCOMPARE(Controls->pw->text(), QStringLiteral("203"));
        QCOMPARE(Controls->ph->text(), QStringLiteral("282"));
    }

    // The boxes as they stood at the last job are there at the next start,
    // for portrait as `por` shows at start-up, for the printer the job went
    // to: here the PDF output, the system's default where it has no
    // printer. Both the outline and the calibration page count as a job.
    void calibrationRememberedAcrossARestart_data()
    {
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<QString>("command"); // the job
        QTest::addColumn<QString>("width");   // typed, for the orientation of `por`
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("startWidth"); // at the next start, portrait
        QTest::addColumn<QString>("startHeight");
        QTest::newRow("portrait") << true << "Print outline"
                                  << "200"
                                  << "285"
                                  << "200"
                                  << "285";
        QTest::newRow("landscape") << false << "Print outline"
                                   << "286"
                                   << "199"
                                   << "199"
                                   << "286";
        QTest::newRow("calibration page") << true << "Calibrate Printer"
                                          << " 201"
                                          << "284 "
                                          << " 201"
                                          << "284 ";
        QTest::newRow("printed from the preview") << true << "Print preview"
                                                  << "202"
                                                  << "283"
                                                  << "202"
                                                  << "283";
    }
    void calibrationRememberedAcrossARestart()
    {
        QFETCH(bool, portrait);
        QFETCH(QString, command);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, startWidth);
        QFETCH(QString, startHeight);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
        Controls->por->setChecked(portrait);
        Controls->pw->setText(width);
        Controls->ph->setText(height);
        User user{pdf};
        user.printFromPreview = true;

        if (command == QStringLiteral("Print preview"))
            Controls->PreviewCommand->trigger();
        else
            QTest::mouseClick(command == QStringLiteral("Print outline") ? Controls->Button2 : Controls->Button6,
                              Qt::LeftButton);
        QVERIFY(!user.seen.isEmpty());
        QCOMPARE(user.seen.last(), QStringLiteral("print dialog"));
        QVERIFY(QFile::exists(pdf));

        Restart();
        QVERIFY(Controls->por->isChecked());
        QCOMPARE(Controls->pw->text(), startWidth);
        QCOMPARE(Controls->ph->text(), startHeight);
    }

    // A preview closed without printing keeps nothing.
    void previewClosedKeepsNoCalibration()
    {
        Controls->pw->setText(QStringLiteral("202"));
        User user{QString()};

        Controls->PreviewCommand->trigger();

        QCOMPARE(user.seen.size(), 1);
        Restart();
        QCOMPARE(Controls->pw->text(), QStringLiteral("203"));
    }

    // A calibration that cannot be a printer's is refused when Print,
    // Calibrate Printer or the preview is asked for, before any dialog,
    // with a message that quotes what was typed; no job, nothing kept.
    void refusedCalibrationPrintsNothing_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("refused"); // the message's first line
        QTest::newRow("0 mm") << "0"
                              << "282"
                              << "Width \"0\" is not a size: a printable area measures more than 0 mm.";
        QTest::newRow("-5 mm") << "-5"
                               << "282"
                               << "Width \"-5\" is not a size: a printable area measures more than 0 mm.";
        QTest::newRow("a word") << "abc"
                                << "282"
                                << "Width \"abc\" is not a whole number of millimetres.";
        QTest::newRow("below 50 mm") << "203"
                                     << "30"
                                     << "Height \"30\" mm is less than any printer's printable area.";
        QTest::newRow("above 2000 mm") << "2001"
                                       << "282"
                                       << "Width \"2001\" mm is more than any printer's printable area.";
    }
    void refusedCalibrationPrintsNothing()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, refused);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
        Controls->pw->setText(width);
        Controls->ph->setText(height);
        User user{pdf};

        QTest::mouseClick(Controls->Button2, Qt::LeftButton);
        QTRY_COMPARE(user.seen.size(), 1);
        QTest::mouseClick(Controls->Button6, Qt::LeftButton);
        QTRY_COMPARE(user.seen.size(), 2);
        Controls->PreviewCommand->trigger();
        QTRY_COMPARE(user.seen.size(), 3);

        for (const QString& message : user.seen)
            QCOMPARE(message.section(u'\n', 0, 0), refused);
        QVERIFY(!QFile::exists(pdf));
        Restart();
        QCOMPARE(Controls->pw->text(), QStringLiteral("203"));
    }

    void printOutline()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
        User user{pdf};

        QTest::mouseClick(Controls->Button2, Qt::LeftButton);

        QCOMPARE(user.seen, QStringList{"print dialog"});
        // The start-up board at 203 mm across A4's printable 9583 dots spans
        // 6.2 sheets less overlap: 8 pages, the first labelled Page 8.
        QVERIFY(PdfInfo(pdf).contains(QRegularExpression("Pages:\\s+8\\n")));
        QVERIFY(PdfText(pdf).startsWith(QStringLiteral("Page 8")));
        QCOMPARE(Session->PrintPoints[0].X - Session->PrintPoints[3].X, -56648);
    }

    void printOutlineWithAWordForWidth()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
        Controls->pw->setText(QStringLiteral("abc"));
        Controls->ph->setText(QStringLiteral("xyz"));
        User user{pdf};

        QTest::mouseClick(Controls->Button2, Qt::LeftButton);

        // Refused before the dialog, both boxes named as typed.
        QTRY_COMPARE(user.seen.size(), 1);
        QVERIFY2(user.seen[0].startsWith(QStringLiteral("Width \"abc\" is not a whole number of millimetres.\n"
                                                        "Height \"xyz\" is not a whole number of millimetres.")),
                 qPrintable(user.seen[0]));
        QVERIFY(!QFile::exists(pdf));
    }

    void calibrationPage_data()
    {
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::newRow("portrait") << true << "595 x 842 pts"
                                  << "203"
                                  << "282";
        QTest::newRow("landscape") << false << "842 x 595 pts"
                                   << "282"
                                   << "203";
    }
    void calibrationPage()
    {
        QFETCH(bool, portrait);
        QFETCH(QString, size);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("calibration.pdf"));
        Controls->por->setChecked(portrait);
        User user{pdf};

        QTest::mouseClick(Controls->Button6, Qt::LeftButton);

        QCOMPARE(user.seen, QStringList{"print dialog"});
        const QString info = PdfInfo(pdf);
        QVERIFY(info.contains(QRegularExpression("Pages:\\s+1\\n")));
        QVERIFY2(info.contains(size), qPrintable(info));
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains("Expected width " + width + " mm"), qPrintable(text));
        QVERIFY(text.contains("Expected height " + height + " mm"));
    }

    // A disk that fills up while the PDF is written: the error box says so
    // and no file is left, neither the PDF nor the one written beside it.
    void fullDiskIsReported_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Print outline") << "Button2";
        QTest::newRow("Calibrate Printer") << "Button6";
    }
    void fullDiskIsReported()
    {
        QFETCH(QString, button);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("template.pdf"));
        User user{pdf};

        {
            const FileSizeLimit full(1024);
            QTest::mouseClick(Form1->findChild<QPushButton*>(button), Qt::LeftButton);
            QTRY_COMPARE(user.seen.size(), 2);
        }

        QCOMPARE(user.seen.first(), QStringLiteral("print dialog"));
        QVERIFY2(user.seen.last().startsWith(QStringLiteral("Cannot write the PDF file %1: File too large").arg(pdf)),
                 qPrintable(user.seen.last()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    }

    void commandsInTheRightClickMenu()
    {
        QStringList commands;
        for (const QAction* action : Controls->CommandMenu->actions())
            commands << QStringLiteral("%1 %2 %3")
                            .arg(action->text(), action->shortcut().toString(),
                                 action->isCheckable() ? (action->isChecked() ? "on" : "off") : "");
        QVERIFY2(commands.contains(QStringLiteral("Print preview... Ctrl+Shift+P ")), qPrintable(commands.join('|')));
        QVERIFY2(commands.contains(QStringLiteral("Half-length template Ctrl+Shift+H off")),
                 qPrintable(commands.join('|')));
        QVERIFY2(commands.contains(QStringLiteral("Calibration strip... Ctrl+Shift+C ")),
                 qPrintable(commands.join('|')));
    }

    // Ctrl+Shift+P shows the sheets "Print outline" gives, with their number
    // in the title; Ctrl+Shift+H, a checkable command that stays until the
    // program ends, cuts them to the left half, and again to the whole.
    void previewCommand()
    {
        User user{QString()};

        for (Qt::Key key : {Qt::Key_P, Qt::Key_H, Qt::Key_P, Qt::Key_H, Qt::Key_P})
            PressOnForm1(key, Qt::ControlModifier | Qt::ShiftModifier);

        // The start-up board at 203 mm on A4: 8 sheets, 4 up to the middle.
        QCOMPARE(user.seen, (QStringList{"Print preview: 8 sheets: 8 pages",
                                         "Print preview: 4 sheets, half-length template: 4 pages",
                                         "Print preview: 8 sheets: 8 pages"}));
        QVERIFY(Form1->findChildren<QPrintPreviewDialog*>().isEmpty()); // each was closed and deleted
    }

    void printFromThePreview_data()
    {
        QTest::addColumn<bool>("halfLength");
        QTest::addColumn<int>("pages");
        QTest::newRow("whole") << false << 8;
        QTest::newRow("half-length") << true << 4;
    }
    void printFromThePreview()
    {
        QFETCH(bool, halfLength);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
        if (halfLength)
            Controls->HalfLengthCommand->trigger();
        User user{pdf};
        user.printFromPreview = true;

        Controls->PreviewCommand->trigger();

        QCOMPARE(user.seen.size(), 2);
        QCOMPARE(user.seen.last(), QStringLiteral("print dialog"));
        QVERIFY(PdfInfo(pdf).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))));
        QVERIFY(PdfText(pdf).startsWith(QStringLiteral("Page %1").arg(pages)));
    }

    // A mistyped calibration asks before its 27 sheets: No prints
    // nothing and opens no preview.
    void largeJobQuestion()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
        Controls->pw->setText(QStringLiteral("50"));
        User user{pdf};

        QTest::mouseClick(Controls->Button2, Qt::LeftButton);
        Controls->PreviewCommand->trigger();

        QCOMPARE(user.seen.size(), 3);
        QCOMPARE(user.seen[0], QStringLiteral("print dialog"));
        for (const QString& question : user.seen.mid(1))
            QVERIFY2(question.startsWith(QStringLiteral("Printing this outline takes 27 sheets of paper.")),
                     qPrintable(question));
        QVERIFY(!QFile::exists(pdf));
    }

    // The preview of a board that needs two rows of sheets counts every
    // sheet that prints in its title and shows above the pages how they lie: a box for
    // each sheet, rows top to bottom and pages left to right, each telling
    // where it comes in the job.
    void previewOfTwoRowsShowsTheirMap()
    {
        SetSliders(WideBoard());
        Controls->pw->setText(QStringLiteral("200"));
        Controls->ph->setText(QStringLiteral("285"));
        User user{QString()};

        Controls->PreviewCommand->trigger();

        // 1881 mm long on A4 portrait: two rows of eleven, the second with
        // nothing to cut at either end.
        QCOMPARE(user.seen, QStringList{"Print preview: 20 sheets in 2 rows of 11, 2 left out: 20 pages"});
        QCOMPARE(user.assembly,
                 QStringLiteral("Lay the 20 sheets in 2 rows of 11, 2 left out: Page 1 at the left to Page 11 at "
                                "the right, row 1 at the top to row 2 at the bottom. Pages 1 and 11 of row 2 are "
                                "not printed: nothing to cut."));
        QCOMPARE(user.sheets.size(), 22);
        QCOMPARE(user.sheets.first(), QStringLiteral("Page 1, row 1\nprinted 11th of 20"));
        QCOMPARE(user.sheets[10], QStringLiteral("Page 11, row 1\nprinted 1st of 20"));
        QCOMPARE(user.sheets[11], QStringLiteral("Page 1, row 2\nnot printed: nothing to cut"));
        QCOMPARE(user.sheets[12], QStringLiteral("Page 2, row 2\nprinted 20th of 20"));
        QCOMPARE(user.sheets.last(), QStringLiteral("Page 11, row 2\nnot printed: nothing to cut"));
    }

    // "Skip empty sheets" (Ctrl+Shift+B), off at first: checked, the first
    // row leaves out its sheets with nothing to cut, and the choice is kept
    // from one run to the next.
    void skipEmptySheetsCommand()
    {
        QVERIFY(Controls->CommandMenu->actions().contains(SkipEmptySheets()));
        QVERIFY(!SkipEmptySheets()->isChecked());
        // The start-up board on A4 portrait: one row, its last sheet past the right end.
        const QStringList every = PrintedLabels();
        QCOMPARE(every.size(), 8);

        PressOnForm1(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(SkipEmptySheets()->isChecked());
        QCOMPARE(PrintedLabels(), every.mid(1));
        Restart();
        QVERIFY(SkipEmptySheets()->isChecked());
        QCOMPARE(PrintedLabels(), every.mid(1));

        PressOnForm1(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
        Restart();
        QVERIFY(!SkipEmptySheets()->isChecked());
        QCOMPARE(PrintedLabels(), every);
    }

    // "Construction lines" (Ctrl+Shift+L), on at start: unchecked, the
    // sheets the window prints carry no hatching and no control-point lines,
    // and the outline, centre line, labels and marks as before; checked
    // again, they return.
    void constructionLinesCommand()
    {
        QVERIFY(Controls->ConstructionLinesCommand->isChecked());
        QVERIFY(Controls->CommandMenu->actions().contains(Controls->ConstructionLinesCommand));
        const QStringList withLines = PrintedStrokes();
        QVERIFY2(withLines.contains(QStringLiteral("line pen 4")), "no hatching to begin with");
        QVERIFY2(withLines.contains(QStringLiteral("line pen 2")), "no control-point lines to begin with");

        PressOnForm1(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!Controls->ConstructionLinesCommand->isChecked());
        QStringList clean = PrintedStrokes();
        QVERIFY(!clean.contains(QStringLiteral("line pen 4")));
        QVERIFY(!clean.contains(QStringLiteral("line pen 2")));
        // What is left is what was there less those lines.
        QStringList expected = withLines;
        expected.removeAll(QStringLiteral("line pen 4"));
        expected.removeAll(QStringLiteral("line pen 2"));
        QCOMPARE(clean, expected);

        PressOnForm1(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(PrintedStrokes(), withLines);
    }

    // The print dialog's PDF file is never written through a link onto the
    // catalogue or its journal, nor over anything but a new or a regular
    // file: refused with a message, the target left as it was.
    void printToFileRefusesTheCatalogue_data()
    {
        QTest::addColumn<QString>("target"); // how the output file is made
        QTest::addColumn<QString>("named");  // in the message
        QTest::newRow("a link to the catalogue") << "link board2.TDA"
                                                 << "board2.TDA";
        QTest::newRow("a hard link to the catalogue") << "hard link board2.TDA"
                                                      << "board2.TDA";
        QTest::newRow("a link to the journal") << "link board2.TDA-journal"
                                               << "board2.TDA-journal";
        QTest::newRow("a link to nothing") << "link missing.pdf"
                                           << "a symbolic link to nothing";
        QTest::newRow("a FIFO") << "fifo"
                                << "a FIFO";
    }
    void printToFileRefusesTheCatalogue()
    {
        QFETCH(QString, target);
        QFETCH(QString, named);
        const QString catalogue = QDir::current().absoluteFilePath(QStringLiteral("board2.TDA"));
        QVERIFY(QFile::exists(catalogue));
        const QString journal = catalogue + QStringLiteral("-journal");
        if (target.endsWith(QStringLiteral("journal"))) {
            QFile file(journal);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("a journal's bytes");
        }
        const QString output = QDir::current().absoluteFilePath(QStringLiteral("outline.pdf"));
        const QString to = QDir::current().absoluteFilePath(target.section(u' ', -1));
        if (target == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(output).constData(), 0600), 0);
        else if (target.startsWith(QStringLiteral("hard link")))
            QCOMPARE(::link(QFile::encodeName(to).constData(), QFile::encodeName(output).constData()), 0);
        else
            QVERIFY(QFile::link(to, output));
        const QByteArray catalogueBefore = Contents(catalogue), journalBefore = Contents(journal);
        const QString linkBefore = QFile::symLinkTarget(output);
        User user{output};

        QTest::mouseClick(Controls->Button2, Qt::LeftButton);

        QTRY_COMPARE(user.seen.size(), 2);
        QCOMPARE(user.seen[0], QStringLiteral("print dialog"));
        QVERIFY2(user.seen[1].startsWith(QStringLiteral("Cannot write the PDF file %1: ").arg(output)),
                 qPrintable(user.seen[1]));
        QVERIFY2(user.seen[1].contains(named), qPrintable(user.seen[1]));
        QCOMPARE(Contents(catalogue), catalogueBefore);
        QCOMPARE(Contents(journal), journalBefore);
        QCOMPARE(QFile::symLinkTarget(output), linkBefore);
        QCOMPARE(QDir::current().entryList({QStringLiteral("outline.pdf*")}, QDir::System | QDir::Files),
                 QStringList{QStringLiteral("outline.pdf")});
        QFile::remove(output);
        QFile::remove(journal); // the catalogue closes as it opened
    }

    // The 1881 x 500 mm board printed from the window through the print
    // dialog to a PDF file, as a clean template, with the boxes holding the
    // paper's printable area to the whole millimetre, as the calibration
    // page measures it: laid together by their crosses, the sheets give the
    // board at the size that calibration makes it, within 1 mm.
    void wideBoardThroughThePrintDialog()
    {
        SetSliders(WideBoard());
        QPrinter paper(QPrinter::HighResolution);
        paper.setOutputFormat(QPrinter::PdfFormat);
        const QRectF measured = paper.pageLayout().paintRect(QPageLayout::Millimeter);
        const Calibration typed{int32_t(qRound(measured.width())), int32_t(qRound(measured.height()))};
        Controls->pw->setText(typed.width.text());
        Controls->ph->setText(typed.height.text());
        Controls->ConstructionLinesCommand->trigger();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
        User user{pdf};

        QTest::mouseClick(Controls->Button2, Qt::LeftButton);

        QCOMPARE(user.seen, QStringList{"print dialog"});
        const RecordingPrinter sameSize(user.page.width(), user.page.height());
        const SheetGrid grid =
            OutlinePrint::sheets(sameSize, typed, PrintCommands::boardShown(*Session, windows_->View()));
        QVERIFY(grid.rows > 1);
        QCOMPARE(PageCount(pdf), int(grid.sheets()));
        const LaidTogether laid = LayTogether(pdf, user.layout.paintRectPixels(kDotsPerInch), user.page.width(),
                                              user.page.height(), grid.printed, grid.rows, dir.path());
        QVERIFY2(laid.fault.isEmpty(), qPrintable(laid.fault));
        // The printable area the print scales to, in millimetres: its dots.
        const double length = 1881 * (user.page.width() * 25.4 / kDotsPerInch) / typed.width.mm();
        const double width = 500 * (user.page.height() * 25.4 / kDotsPerInch) / typed.height.mm();
        qInfo("%d x %d sheets laid together: %.2f x %.2f mm, the calibration makes it %.2f x %.2f mm", grid.printed,
              grid.rows, laid.lengthMm, laid.widthMm, length, width);
        QVERIFY2(qAbs(laid.lengthMm - length) <= 1, qPrintable(QString::number(laid.lengthMm)));
        QVERIFY2(qAbs(laid.widthMm - width) <= 1, qPrintable(QString::number(laid.widthMm)));
    }

    // Calibrated as a user would, to a tenth of a millimetre: the
    // calibration page printed through the print dialog to a PDF file, its
    // centre lines measured to a tenth and typed into the boxes; the board
    // printed from there, laid together by its crosses, is its true length
    // within 0.3 mm. Whole millimetres (203 for the 202.84 mm of A4's
    // printable width) made the same board 1 mm short; a tenth still leaves
    // up to 0.025 %, here 202.8 for 202.84: 0.23 mm over this board's 1.3 m.
    void calibratedInTenthsThroughThePrint()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("calibration.pdf"));
        QSizeF lines;
        {
            User user{page};
            QTest::mouseClick(Controls->Button6, Qt::LeftButton);
            QCOMPARE(user.seen, QStringList{"print dialog"});
            lines = CalibrationLines(page, user.layout.paintRectPixels(kDotsPerInch), dir.path());
        }
        const QString width = QString::number(lines.width(), 'f', 1);
        const QString height = QString::number(lines.height(), 'f', 1);
        Controls->pw->setText(width);
        Controls->ph->setText(height);
        SetSliders(FishBoard());
        Controls->ConstructionLinesCommand->trigger();
        const QString pdf = dir.filePath(QStringLiteral("fish.pdf"));
        User user{pdf};

        QTest::mouseClick(Controls->Button2, Qt::LeftButton);

        QCOMPARE(user.seen, QStringList{"print dialog"});
        const PrintedBoard board = PrintCommands::boardShown(*Session, windows_->View());
        const RecordingPrinter sameSize(user.page.width(), user.page.height());
        const SheetGrid grid = OutlinePrint::sheets(sameSize, PrintCommands::calibration(windows_->View()), board);
        const LaidTogether laid = LayTogether(pdf, user.layout.paintRectPixels(kDotsPerInch), user.page.width(),
                                              user.page.height(), grid.printed, grid.rows, dir.path());
        QVERIFY2(laid.fault.isEmpty(), qPrintable(laid.fault));
        const double trueLength = BoardCurve(board.outlinePoints).length();
        qInfo("calibration lines %.2f x %.2f mm, typed %s x %s: the %.1f mm board prints %.2f mm long", lines.width(),
              lines.height(), qPrintable(width), qPrintable(height), trueLength, laid.lengthMm);
        QVERIFY2(qAbs(laid.lengthMm - trueLength) <= 0.3,
                 qPrintable(QStringLiteral("%1 mm against %2 mm").arg(laid.lengthMm).arg(trueLength)));
    }

    // "Calibration strip..." through the print dialog to a PDF file, at
    // the Width of 203 mm that A4's 202.84 mm printable width makes short:
    // the sheets laid together cross on cross, the line between its end
    // crosses measures what that calibration makes of a metre (999.2 mm),
    // to a dot. Typed as a tape reads it, to a millimetre and a tape's
    // mistake first, the reading turns the Width box to the printable width
    // within 0.05 %, kept for the printer.
    void calibrationStripThroughThePrintDialog()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("strip.pdf"));
        User user{pdf};
        user.tapes = QStringList{QStringLiteral("99.9"), QStringLiteral("999")};

        Controls->CalibrationStripCommand->trigger();

        QTRY_COMPARE(user.seen.size(), 3);
        QCOMPARE(user.seen[0], QStringLiteral("print dialog"));
        QVERIFY2(user.seen[1].contains(QStringLiteral("Printed with Width 203 mm, it is 1000.0 mm.")),
                 qPrintable(user.seen[1]));
        QVERIFY2(user.seen[2].startsWith(QStringLiteral("99.9 mm is not the strip's line")), qPrintable(user.seen[2]));
        const int sheets = PageCount(pdf);
        QVERIFY(sheets > 1);
        const QRect printable = user.layout.paintRectPixels(kDotsPerInch);
        const double printedMm = StripLine(pdf, printable, user.page, sheets, dir.path());
        const double printableMm = user.page.width() * 25.4 / kDotsPerInch;
        qInfo("%d sheets; the strip's line measures %.2f mm; the printable width is %.3f mm; Width box now %s", sheets,
              printedMm, printableMm, qPrintable(Controls->pw->text()));
        QVERIFY2(qAbs(printedMm - 1000 * printableMm / 203) < 25.4 / kDotsPerInch,
                 qPrintable(QString::number(printedMm)));
        // 203 x 999 / 1000 = 202.797
        QCOMPARE(Controls->pw->text(), QStringLiteral("202.8"));
        QVERIFY(qAbs(Controls->pw->text().toDouble() / printableMm - 1) < 0.0005);
        QCOMPARE(Controls->ph->text(), QStringLiteral("282"));
        Restart();
        QCOMPARE(Controls->pw->text(), QStringLiteral("202.8"));
    }

    // Page 1 tells what a tape reads from the first station's tick to the
    // last one's, in the units the user chose; the ticks laid together by
    // their crosses in the PDF lie that far apart, as the calibration makes
    // it (typed to a tenth from the paper's printable area), to 0.1 mm.
    void tapeFigureOnPage1_data()
    {
        QTest::addColumn<bool>("inches");
        QTest::newRow("millimetres") << false;
        QTest::newRow("inches") << true;
    }
    void tapeFigureOnPage1()
    {
        QFETCH(bool, inches);
        SetSliders(FishBoard());
        if (inches)
            Form1->findChild<QAction*>(QStringLiteral("InchesCommand"))->trigger();
        Controls->ConstructionLinesCommand->trigger();
        QPrinter paper(QPrinter::HighResolution);
        paper.setOutputFormat(QPrinter::PdfFormat);
        const QRectF printable = paper.pageLayout().paintRect(QPageLayout::Millimeter);
        Controls->pw->setText(QString::number(printable.width(), 'f', 1));
        Controls->ph->setText(QString::number(printable.height(), 'f', 1));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("fish.pdf"));
        User user{pdf};

        QTest::mouseClick(Controls->Button2, Qt::LeftButton);

        QCOMPARE(user.seen, QStringList{"print dialog"});
        const PrintedBoard board = PrintCommands::boardShown(*Session, windows_->View());
        const Calibration typed = PrintCommands::calibration(windows_->View());
        const RecordingPrinter sameSize(user.page.width(), user.page.height());
        const SheetGrid grid = OutlinePrint::sheets(sameSize, typed, board);
        // Page 1 of the top row is the last sheet of that row printed.
        // poppler gives the font's ligatures as such: "ﬁrst".
        const QString text = PageText(pdf, grid.printed).normalized(QString::NormalizationForm_KC).simplified();
        const QRegularExpressionMatch figure =
            QRegularExpression(QStringLiteral("tape from the first to the last cross: (?:([\\d,]+\\.\\d) mm|(\\d+)' "
                                              "(\\d+)(?: (\\d+)/(\\d+))?\")"))
                .match(text);
        QVERIFY2(figure.hasMatch(), qPrintable(text));
        const double printedMm =
            inches ? (figure.captured(2).toInt() * 12 + figure.captured(3).toInt() +
                      (figure.captured(4).isEmpty() ? 0.0
                                                    : figure.captured(4).toDouble() / figure.captured(5).toDouble())) *
                         MmPerInch
                   : QString(figure.captured(1)).remove(u',').toDouble();
        QCOMPARE(figure.captured(1).isEmpty(), inches);
        const LaidTogether laid = LayTogether(pdf, user.layout.paintRectPixels(kDotsPerInch), user.page.width(),
                                              user.page.height(), grid.printed, grid.rows, dir.path(), true);
        QVERIFY2(laid.fault.isEmpty(), qPrintable(laid.fault));
        QVERIFY(laid.stationsMm.size() >= 2);
        const double measured = laid.stationsMm.last() - laid.stationsMm.first();
        // The paper's millimetres that the typed calibration takes for one.
        const double scale = (user.page.width() * 25.4 / kDotsPerInch) / typed.width.mm();
        qInfo("%d ticks; Page 1 says %s, the ticks lie %.2f mm apart, %.2f mm as the calibration makes it",
              int(laid.stationsMm.size()), qPrintable(figure.captured(0)), measured, printedMm * scale);
        QVERIFY2(qAbs(measured - printedMm * scale) <= 0.1, qPrintable(QString::number(measured)));
    }

private:
    // The strip's line on `sheets` pages of `pdf` laid together by the
    // crosses their neighbours share at the line's level, from the middle
    // of its first cross to that of its last, in millimetres.
    static double StripLine(const QString& pdf, const QRect& printable, QSize page, int sheets, const QString& scratch)
    {
        const int band = qRound(8 * kDotsPerInch / 25.4);
        const QRect area(0, printable.top() + page.height() / 2 - band, 100000, 2 * band);
        QList<QList<QPointF>> crosses;
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            QList<QPointF> found =
                FindCrosses(RenderArea(pdf, sheet, kDotsPerInch, area, scratch + "/strip"), kDotsPerInch);
            std::sort(found.begin(), found.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
            // An end cross and the shared strip's, or a cross in each strip.
            if (found.size() != 2)
                return qInf();
            crosses << found;
        }
        double origin = 0;
        for (int sheet = 1; sheet < sheets; ++sheet)
            origin += crosses[sheet - 1].last().x() - crosses[sheet].first().x();
        return (origin + crosses.last().last().x() - crosses.first().first().x()) * 25.4 / kDotsPerInch;
    }

    // A 1.3 m fish.
    static Sliders FishBoard() { return Sliders{100, 40, 89, 600, 30, 41, 25}; }

    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The 6'2" shortboard made 500 mm wide: 1881 x 500 mm.
    static Sliders WideBoard() { return Sliders{100, 40, 379, 600, 30, 41, 25}; }
    void SetSliders(const Sliders& sliders)
    {
        const std::array<int32_t, 7> positions = TrackBarOrder(sliders);
        QSlider* const bars[] = {Controls->TrackBar1, Controls->TrackBar2, Controls->TrackBar3, Controls->TrackBar4,
                                 Controls->TrackBar5, Controls->TrackBar6, Controls->TrackBar7};
        for (int i = 0; i < 7; ++i)
            bars[i]->setValue(positions[i]);
    }

    // The kinds of stroke on the sheets the window would print now, drawn
    // into a recording printer of A4's printable area: "line pen 4" and the
    // like, in the order drawn.
    QAction* SkipEmptySheets() const { return NamedChild<QAction>(*Form1, "SkipEmptySheetsCommand"); }

    QStringList PrintedLabels()
    {
        RecordingPrinter printer(9583, 13699);
        ScriptedDialogs dialogs(printer, true, 9583, 13699);
        Outline printPoints{};
        PrintCommands::printOutline(printer, dialogs, windows_->View(),
                                    PrintCommands::boardShown(*Session, windows_->View()), printPoints);
        return printer.labels();
    }

    QStringList PrintedStrokes()
    {
        RecordingPrinter printer(9583, 13699);
        ScriptedDialogs dialogs(printer, true, 9583, 13699);
        Outline printPoints{};
        PrintCommands::printOutline(printer, dialogs, windows_->View(),
                                    PrintCommands::boardShown(*Session, windows_->View()), printPoints);
        QStringList strokes;
        for (const auto& page : printer.pages)
            for (const Drawn& drawn : page)
                strokes << Describe(drawn).section(u' ', 0, 2);
        return strokes;
    }

    // The program ends and starts again, on the same catalogue and settings.
    void Restart()
    {
        const QString settings = windows_->Settings.path;
        auto kept = std::move(windows_->Settings.own);
        windows_.reset();
        windows_ = std::make_unique<Windows>(DesignCatalogue::defaultPath(), settings);
        windows_->Settings.own = std::move(kept);
        Form1 = &windows_->Form1;
        Controls = &windows_->Controls;
        Session = &windows_->Session;
        Form1->Button1Click(nullptr);
    }

    // A key pressed on the main window, shown and active, where its
    // shortcuts work.
    void PressOnForm1(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QTest::keyClick(Form1, key, modifiers);
    }

    PdfPrinterOnly pdfPrinterOnly_;
    std::unique_ptr<WorkingDirectory> workingDirectory_;
    std::unique_ptr<Windows> windows_;
    TForm1* Form1 = nullptr;
    const Form1Controls* Controls = nullptr;
    DesignSession* Session = nullptr;
};

QTEST_MAIN(TestPrintCommands)
#include "test_print_commands.moc"
