// "Print outline", "Calibrate Printer" and "Print Portriat" in the main
// window, through the system's print dialog, printing to PDF files.
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PdfPrinterOnly.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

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
    bool printFromPreview = false;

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
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->text();
            box->close();
        } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal); preview && preview != preview_) {
            preview_ = preview;
            seen << QStringLiteral("%1: %2 pages")
                        .arg(preview->windowTitle())
                        .arg(preview->findChild<QPrintPreviewWidget*>()->pageCount());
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

    void printOutlineCancelled()
    {
        QTemporaryDir dir;
        Controls->pw->setText(QStringLiteral("abc"));
        User user{QString()};

        QTest::mouseClick(Controls->Button2, Qt::LeftButton);

        // No conversion error: the boxes are not read after a cancel.
        QCOMPARE(user.seen, QStringList{"print dialog"});
        QCOMPARE(Controls->pw->text(), QStringLiteral("abc"));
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

        QTRY_COMPARE(user.seen, (QStringList{"print dialog", "'0abc' is not a valid integer value"}));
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

    // A mistyped calibration asks before its 1265 sheets: No prints
    // nothing and opens no preview.
    void largeJobQuestion()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("outline.pdf"));
        Controls->pw->setText(QStringLiteral("1"));
        User user{pdf};

        QTest::mouseClick(Controls->Button2, Qt::LeftButton);
        Controls->PreviewCommand->trigger();

        QCOMPARE(user.seen.size(), 3);
        QCOMPARE(user.seen[0], QStringLiteral("print dialog"));
        for (const QString& question : user.seen.mid(1))
            QVERIFY2(question.startsWith(QStringLiteral("Printing this outline takes 1265 sheets of paper.")),
                     qPrintable(question));
        QVERIFY(!QFile::exists(pdf));
    }

private:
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
