// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration strip: the Width box from what a tape reads over it.
#include "RecordingPrinter.h"
#include "ScriptedDialogs.h"
#include "commands/PrintCommands.h"
#include "platform/UserError.h"

#include "tests/support/MemoryView.h"

#include <QTest>

class TestCalibrationStrip : public QObject {
    Q_OBJECT

private slots:
    // Printed on A4's 9583 dots at the Width the box held, the line is
    // 1,000 mm as that calibration has it; the box becomes its value times
    // the tape's length over the printed one, to a tenth, and a reading
    // that cannot be the line's leaves it as it was.
    void tape_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("box");     // the Width box after
        QTest::addColumn<QString>("refusal"); // its start, or empty
        QTest::newRow("true already") << "203"
                                      << "1000"
                                      << "203.0"
                                      << "";
        // 203 x 999.2 / 1000 = 202.838
        QTest::newRow("short, as A4 prints at 203") << "203"
                                                    << "999.2"
                                                    << "202.8"
                                                    << "";
        QTest::newRow("blanks around") << "203"
                                       << " 999.2 "
                                       << "202.8"
                                       << "";
        // 202.8 x 1003.5 / 1000 = 203.51
        QTest::newRow("long, from tenths") << "202.8"
                                           << "1003.5"
                                           << "203.5"
                                           << "";
        QTest::newRow("4.9 % long") << "200"
                                    << "1049"
                                    << "209.8"
                                    << "";
        QTest::newRow("5.1 % short") << "203"
                                     << "949"
                                     << "203"
                                     << "949 mm is not the strip's line";
        QTest::newRow("a metre taken for millimetres") << "203"
                                                       << "1"
                                                       << "203"
                                                       << "1 mm is not the strip's line";
        QTest::newRow("a word") << "203"
                                << "a metre"
                                << "203"
                                << "\"a metre\" is not a length in millimetres";
        QTest::newRow("empty") << "203"
                               << ""
                               << "203"
                               << "\"\" is not a length in millimetres";
        QTest::newRow("below zero") << "203"
                                    << "-1000"
                                    << "203"
                                    << "\"-1000\" is not a length in millimetres";
        QTest::newRow("two decimals") << "203"
                                      << "999.25"
                                      << "203"
                                      << "\"999.25\" is not a length in millimetres";
    }
    void tape()
    {
        QFETCH(QString, width);
        QFETCH(QString, tape);
        QFETCH(QString, box);
        QFETCH(QString, refusal);
        RecordingPrinter printer(9583, 13699);
        ScriptedDialogs dialogs(printer, true, 9583, 13699);
        MemoryView view(width, QStringLiteral("290"));
        const auto strip = PrintCommands::printCalibrationStrip(printer, dialogs, view);
        QVERIFY(strip);
        QVERIFY2(qAbs(strip->printedMm() - 1000) < 0.05, qPrintable(QString::number(strip->printedMm())));

        const QString refused = PrintCommands::calibrateFromTape(view, *strip, tape);

        QVERIFY2(refusal.isEmpty() ? refused.isEmpty() : refused.startsWith(refusal), qPrintable(refused));
        QCOMPARE(view.widthText(), box);
        QCOMPARE(view.heightText(), QStringLiteral("290"));
    }

    // The strip is as long as the template's sheets need to be for a
    // metre with room at its ends, whatever the paper: each sheet drawn,
    // Page 1 first, and nothing when the dialog is cancelled or a box is
    // refused.
    void sheets_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("sheets");
        // 1,060 mm needed; on A4 portrait a sheet adds 192.7 mm to the overlap's 10.1 mm
        QTest::newRow("A4 portrait") << 9583 << "202.8" << 6;
        QTest::newRow("A4 landscape") << 13699 << "289.9" << 4;
        QTest::newRow("A3 landscape") << 19500 << "412.7" << 3;
    }
    void sheets()
    {
        QFETCH(int, pageWidth);
        QFETCH(QString, width);
        QFETCH(int, sheets);
        RecordingPrinter printer(pageWidth, 9000);
        ScriptedDialogs dialogs(printer, true, pageWidth, 9000);
        MemoryView view(width, QStringLiteral("200"));

        const auto strip = PrintCommands::printCalibrationStrip(printer, dialogs, view);

        QVERIFY(strip);
        QCOMPARE(strip->sheets, sheets);
        QCOMPARE(int(printer.pages.size()), sheets);
        // Room of 30 mm beyond each end on the paper.
        const int32_t overlap = pageWidth / 20;
        const double room = 30 * strip->dotsPerMm;
        QVERIFY(strip->start >= room);
        QVERIFY(sheets * (pageWidth - overlap) + overlap - strip->start - strip->length >= room);
    }
    void cancelledOrRefused()
    {
        RecordingPrinter printer(9583, 13699);
        ScriptedDialogs cancelled(printer, false, 9583, 13699);
        QVERIFY(!PrintCommands::printCalibrationStrip(printer, cancelled, MemoryView("203", "282")));
        QVERIFY(printer.pages.empty());

        ScriptedDialogs confirmed(printer, true, 9583, 13699);
        QVERIFY_THROWS_EXCEPTION(UserError,
                                 PrintCommands::printCalibrationStrip(printer, confirmed, MemoryView("203", "x")));
        QVERIFY(printer.pages.empty());
    }
};

QTEST_MAIN(TestCalibrationStrip)
#include "test_calibration_strip.moc"
