// SPDX-License-Identifier: GPL-3.0-or-later
// Calibration boxes that cannot hold a real printer's printable area are
// refused, before any dialog, with a message that quotes what was typed.
#include "commands/CalibrationCheck.h"

#include <QTest>

namespace {

const QString kAdvice = QStringLiteral("\n\nPrint the calibration page, measure its centre lines and type their "
                                       "lengths in whole millimetres, from 50 to 2000.");

} // namespace

class TestCalibrationCheck : public QObject {
    Q_OBJECT

private slots:
    void boxes_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("widthMm"); // when accepted
        QTest::addColumn<int>("heightMm");
        QTest::addColumn<QString>("refused"); // the lines before the advice, or empty
        QTest::newRow("start-up") << "203"
                                  << "282" << 203 << 282 << "";
        QTest::newRow("blanks around") << " 200\t"
                                       << "\r\n285 " << 200 << 285 << "";
        QTest::newRow("least and most") << "50"
                                        << "2000" << 50 << 2000 << "";
        QTest::newRow("a sign before") << "+200"
                                       << "0285" << 200 << 285 << "";
        QTest::newRow("empty") << ""
                               << "282" << 0 << 0 << "The Width box is empty.";
        QTest::newRow("only blanks") << "203"
                                     << "  " << 0 << 0 << "The Height box is empty.";
        QTest::newRow("zero") << "0"
                              << "282" << 0 << 0
                              << "Width \"0\" is not a size: a printable area measures more than 0 mm.";
        QTest::newRow("below zero") << "-5"
                                    << "282" << 0 << 0
                                    << "Width \"-5\" is not a size: a printable area measures more than 0 mm.";
        QTest::newRow("a decimal") << "203"
                                   << "12.5" << 0 << 0 << "Height \"12.5\" is not a whole number of millimetres.";
        QTest::newRow("a decimal comma") << "203,5"
                                         << "282" << 0 << 0 << "Width \"203,5\" is not a whole number of millimetres.";
        QTest::newRow("a word") << "abc"
                                << "282" << 0 << 0 << "Width \"abc\" is not a whole number of millimetres.";
        QTest::newRow("a blank inside") << "2 03"
                                        << "282" << 0 << 0 << "Width \"2 03\" is not a whole number of millimetres.";
        QTest::newRow("a unit after") << "203mm"
                                      << "282" << 0 << 0 << "Width \"203mm\" is not a whole number of millimetres.";
        QTest::newRow("below 50") << "49"
                                  << "282" << 0 << 0 << "Width \"49\" mm is less than any printer's printable area.";
        QTest::newRow("above 2000") << "203"
                                    << "2001" << 0 << 0
                                    << "Height \"2001\" mm is more than any printer's printable area.";
        QTest::newRow("too many digits") << "99999999999999999999"
                                         << "282" << 0 << 0
                                         << "Width \"99999999999999999999\" mm is more than any printer's printable "
                                            "area.";
        // What was typed, blanks and all.
        QTest::newRow("both, quoted as typed") << " 30 "
                                               << "x" << 0 << 0
                                               << "Width \" 30 \" mm is less than any printer's printable area.\n"
                                                  "Height \"x\" is not a whole number of millimetres.";
    }
    void boxes()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(int, widthMm);
        QFETCH(int, heightMm);
        QFETCH(QString, refused);

        const CalibrationCheck check = CheckCalibration(width, height);

        QCOMPARE(check.refusal, refused.isEmpty() ? QString() : refused + kAdvice);
        QCOMPARE(check.accepted(), refused.isEmpty());
        QCOMPARE(check.widthMm, widthMm);
        QCOMPARE(check.heightMm, heightMm);
    }
};

QTEST_MAIN(TestCalibrationCheck)
#include "test_calibration_check.moc"
