// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingPrinter.h"
#include "ScriptedDialogs.h"
#include "commands/PrintCommands.h"
#include "platform/UserError.h"

#include "tests/support/MemoryView.h"

#include <QTest>

// Runs PrintCommands::printCalibrationPage against a recording printer and scripted dialogs, then
// compares the printer's log and drawing with what is expected. Covered are the drawn page at two
// sizes, the landscape setting, boxes that are refused and a cancelled dialog. Each test builds
// its own printer, dialogs and boxes, so nothing recorded carries over to the next. Qt Test calls
// the private slots, and runs a slot once per row of the _data slot that shares its name.
class TestCalibrationPage : public QObject {
    Q_OBJECT

private slots:
    void page_data()
    {
        // Each row's << values follow the order of these columns, and QFETCH in page() finds them
        // by name and type, so all three must change together.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("pw");
        QTest::addColumn<QString>("ph");
        QTest::addColumn<QStringList>("drawn");
        // Both rows expect these same two texts. They are compared character by character,
        // spelling included.
        const QString line1 =
            "text (200,200) \"Measure the length and width of the center lines compare to the Width\"";
        const QString line2 = "text (200,300) \"and Heigh in the calibrate box and enter the result\"";
        // The strings stand in drawing order, which the comparison checks too. At 4800 x 6800 the
        // lines cross at (2400,3400), the end marks reach 50 dots to each side (3350 to 3450), and
        // the far marks sit one dot inside the size, at 4799 and 6799.
        QTest::newRow("4800 x 6800") << 4800 << 6800 << "201"
                                     << "279"
                                     << QStringList{"line pen 1 #000000 (2400,1) (2400,6800)",
                                                    "line pen 1 #000000 (1,3400) (4800,3400)",
                                                    "text (2200,900) \"Expected height 279 mm\"",
                                                    "text (200,3370) \"Expected width 201 mm\"",
                                                    "line pen 1 #000000 (1,3350) (1,3450)",
                                                    "line pen 1 #000000 (4799,3350) (4799,3450)",
                                                    "line pen 1 #000000 (2350,1) (2450,1)",
                                                    "line pen 1 #000000 (2350,6799) (2450,6799)",
                                                    line1,
                                                    line2};
        // An odd width halves down; the box texts print as they stand.
        QTest::newRow("4801 x 6801, texts as typed") << 4801 << 6801 << "+201\t"
                                                     << " 282 "
                                                     << QStringList{"line pen 1 #000000 (2400,1) (2400,6801)",
                                                                    "line pen 1 #000000 (1,3400) (4801,3400)",
                                                                    "text (2200,900) \"Expected height  282  mm\"",
                                                                    "text (200,3370) \"Expected width +201\t mm\"",
                                                                    "line pen 1 #000000 (1,3350) (1,3450)",
                                                                    "line pen 1 #000000 (4800,3350) (4800,3450)",
                                                                    "line pen 1 #000000 (2350,1) (2450,1)",
                                                                    "line pen 1 #000000 (2350,6800) (2450,6800)",
                                                                    line1,
                                                                    line2};
    }
    void page()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, pw);
        QFETCH(QString, ph);
        QFETCH(QStringList, drawn);
        // The page size is known only after the dialog.
        RecordingPrinter printer(1, 1);
        ScriptedDialogs dialogs(printer, true, width, height);
        MemoryView boxes(pw, ph);

        PrintCommands::printCalibrationPage(printer, dialogs, boxes);

        // The whole log is compared, so order counts: printer and orientation are set before the
        // dialog runs, and the job begins after it. No NewPage appears, as BeginDoc opens the one
        // page.
        QCOMPARE(printer.calls,
                 (QStringList{"SetPrinterIndex -1", "SetOrientation portrait", "Execute", "BeginDoc", "EndDoc"}));
        QCOMPARE(printer.pages.size(), size_t(1));
        QStringList recorded;
        for (const Drawn& d : printer.pages.front())
            recorded << Describe(d);
        QCOMPARE(recorded, drawn);
    }

    void landscapeWhenPortraitIsOff()
    {
        RecordingPrinter printer(6800, 4800);
        ScriptedDialogs dialogs(printer, true, 6800, 4800);
        MemoryView boxes(QStringLiteral("282"), QStringLiteral("203"), false);

        PrintCommands::printCalibrationPage(printer, dialogs, boxes);

        QCOMPARE(printer.calls.mid(0, 2), (QStringList{"SetPrinterIndex -1", "SetOrientation landscape"}));
    }

    // Boxes that cannot be a printer's calibration are refused before the
    // dialog opens, quoting what was typed: no dialog, no page.
    void refusedBoxesPrintNothing_data()
    {
        QTest::addColumn<QString>("pw");
        QTest::addColumn<QString>("ph");
        QTest::addColumn<QString>("message"); // its first line
        // With both boxes empty the first line names Width. The other rows spoil one box only, so
        // the message must name that one.
        QTest::newRow("empty boxes") << ""
                                     << ""
                                     << "The Width box is empty.";
        QTest::newRow("a word") << "abc"
                                << "282"
                                << "Width \"abc\" is not a whole number of millimetres.";
        QTest::newRow("0 mm") << "203"
                              << "0"
                              << "Height \"0\" is not a size: a printable area measures more than 0 mm.";
        QTest::newRow("too small") << "203"
                                   << "28"
                                   << "Height \"28\" mm is less than any printer's printable area.";
    }
    void refusedBoxesPrintNothing()
    {
        QFETCH(QString, pw);
        QFETCH(QString, ph);
        QFETCH(QString, message);
        RecordingPrinter printer(4800, 6800);
        ScriptedDialogs dialogs(printer, true, 4800, 6800);
        MemoryView boxes(pw, ph);

        // Stays empty when no UserError is thrown, and the comparison with the message then fails.
        QString raised;
        try {
            PrintCommands::printCalibrationPage(printer, dialogs, boxes);
        } catch (const UserError& error) {
            raised = QString::fromStdString(error.what());
        }

        QCOMPARE(raised.section(u'\n', 0, 0), message);
        // Not even SetPrinterIndex may be logged, so the boxes have to be checked before the
        // printer is touched.
        QCOMPARE(printer.calls, QStringList{});
        QVERIFY(printer.pages.empty());
    }

    void cancelPrintsNothing()
    {
        RecordingPrinter printer(4800, 6800);
        ScriptedDialogs dialogs(printer, false, 4800, 6800);
        MemoryView boxes(QStringLiteral("203"), QStringLiteral("282"));

        PrintCommands::printCalibrationPage(printer, dialogs, boxes);

        // Printer and orientation are set before the dialog, so they are logged even on cancel;
        // BeginDoc must be absent.
        QCOMPARE(printer.calls, (QStringList{"SetPrinterIndex -1", "SetOrientation portrait", "Execute"}));
        QVERIFY(printer.pages.empty());
    }
};

// The class is declared in a .cpp file, so moc's output is included after it to supply what
// Q_OBJECT declares.
QTEST_MAIN(TestCalibrationPage)
#include "test_calibration_page.moc"
