// SPDX-License-Identifier: GPL-3.0-or-later
// Calibration boxes that cannot hold a real printer's printable area are
// refused, before any dialog, with a message that quotes what was typed.
#include "commands/CalibrationCheck.h"

#include <QTest>

namespace {

// Ends every refusal, once, after the line or lines that say what is wrong with the boxes.
const QString kAdvice = QStringLiteral("\n\nPrint the calibration page, measure its centre lines and type their "
                                       "lengths in millimetres, whole or to a tenth (202.8), from 50 to 2000.");

} // namespace

// Feeds typed box texts to CheckCalibration and compares the two sizes it read, its verdict and
// the whole message. A text is trimmed, read as whole millimetres or tenths, and held against the
// limits 50 and 2000. The first data table fixes the decimal sign to a point, and the second
// varies it. Sizes are compared as text, so the rows also pin down how an accepted number is
// written back.
class TestCalibrationCheck : public QObject {
    Q_OBJECT

private slots:
    void boxes_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("widthMm"); // as read, "0" when refused: "203", or "202.8" in tenths
        QTest::addColumn<QString>("heightMm");
        QTest::addColumn<QString>("refused"); // the lines before the advice, or empty
        QTest::newRow("start-up") << "203"
                                  << "282"
                                  << "203"
                                  << "282"
                                  << "";
        // Blanks around a number, tabs and line ends among them, do not count when it is read.
        QTest::newRow("blanks around") << " 200\t"
                                       << "\r\n285 "
                                       << "200"
                                       << "285"
                                       << "";
        // Both limits belong to the accepted range.
        QTest::newRow("least and most") << "50"
                                        << "2000"
                                        << "50"
                                        << "2000"
                                        << "";
        // The size is written back as a plain number, so the plus sign and the leading zero are
        // gone from the result.
        QTest::newRow("a sign before") << "+200"
                                       << "0285"
                                       << "200"
                                       << "285"
                                       << "";
        // One bad box refuses the pair: the height of 282 is fine, yet both sizes come back as 0.
        QTest::newRow("empty") << ""
                               << "282"
                               << "0"
                               << "0"
                               << "The Width box is empty.";
        // Blanks alone count as an empty box, not as a text that is no number.
        QTest::newRow("only blanks") << "203"
                                     << "  "
                                     << "0"
                                     << "0"
                                     << "The Height box is empty.";
        // Zero and negative numbers are well formed, so they get a message of their own and not
        // the one about whole numbers.
        QTest::newRow("zero") << "0"
                              << "282"
                              << "0"
                              << "0"
                              << "Width \"0\" is not a size: a printable area measures more than 0 mm.";
        QTest::newRow("below zero") << "-5"
                                    << "282"
                                    << "0"
                                    << "0"
                                    << "Width \"-5\" is not a size: a printable area measures more than 0 mm.";
        // Tenths are a valid form, so 12.5 fails for its size and not for its decimal.
        QTest::newRow("a decimal, too small") << "203"
                                              << "12.5"
                                              << "0"
                                              << "0"
                                              << "Height \"12.5\" mm is less than any printer's printable area.";
        // Tenths, as a ruler measures the calibration page.
        QTest::newRow("tenths") << "202.8"
                                << " 289.9 "
                                << "202.8"
                                << "289.9"
                                << "";
        // A typed tenth is kept even when it is zero: 203.0 comes back as "203.0", while 203 comes
        // back as "203".
        QTest::newRow("a whole number in tenths") << "203.0"
                                                  << "282"
                                                  << "203.0"
                                                  << "282"
                                                  << "";
        QTest::newRow("tenths with a sign") << "+202.8"
                                            << "0289.9"
                                            << "202.8"
                                            << "289.9"
                                            << "";
        // The limits hold in tenths too, and are accepted just as 50 and 2000 are.
        QTest::newRow("least and most in tenths") << "50.0"
                                                  << "2000.0"
                                                  << "50.0"
                                                  << "2000.0"
                                                  << "";
        // Exactly one digit may follow the point. The second decimal is neither rounded nor cut
        // off, so 202.84 does not pass as 202.8.
        QTest::newRow("two decimals") << "202.84"
                                      << "282"
                                      << "0"
                                      << "0"
                                      << "Width \"202.84\" is not a whole number of millimetres.";
        // A point must be followed by its digit, so this is not read as 202.
        QTest::newRow("a point without a tenth") << "202."
                                                 << "282"
                                                 << "0"
                                                 << "0"
                                                 << "Width \"202.\" is not a whole number of millimetres.";
        // At least one digit must stand before the point, even when there is a sign.
        QTest::newRow("a tenth without millimetres") << "+.5"
                                                     << "282"
                                                     << "0"
                                                     << "0"
                                                     << "Width \"+.5\" is not a whole number of millimetres.";
        // Only one decimal sign may appear. The text is not read up to the second point and
        // accepted as 2.02 or 2.0.
        QTest::newRow("two points") << "2.02.8"
                                    << "282"
                                    << "0"
                                    << "0"
                                    << "Width \"2.02.8\" is not a whole number of millimetres.";
        QTest::newRow("a letter for the tenth") << "202.x"
                                                << "282"
                                                << "0"
                                                << "0"
                                                << "Width \"202.x\" is not a whole number of millimetres.";
        // The whole part alone is -0, which an integer holds as plain 0, so the minus sign has to
        // count for the number as a whole. The row expects the message for sizes not above zero,
        // not the one for sizes that are too small.
        QTest::newRow("a tenth below zero")
            << "-0.5"
            << "282"
            << "0"
            << "0"
            << "Width \"-0.5\" is not a size: a printable area measures more than 0 mm.";
        // Compared as tenths, 499 is below 500. Rounding to whole millimetres first would make it
        // 50 and let it through.
        QTest::newRow("a tenth below 50") << "49.9"
                                          << "282"
                                          << "0"
                                          << "0"
                                          << "Width \"49.9\" mm is less than any printer's printable area.";
        // The counterpart at the upper limit: dropping the tenth would leave 2000, which is
        // accepted.
        QTest::newRow("a tenth above 2000") << "203"
                                            << "2000.1"
                                            << "0"
                                            << "0"
                                            << "Height \"2000.1\" mm is more than any printer's printable area.";
        // The sign passed in for this table is a point, so the comma is just a wrong character.
        // The other table accepts it where the locale uses it.
        QTest::newRow("a decimal comma") << "203,5"
                                         << "282"
                                         << "0"
                                         << "0"
                                         << "Width \"203,5\" is not a whole number of millimetres.";
        QTest::newRow("a word") << "abc"
                                << "282"
                                << "0"
                                << "0"
                                << "Width \"abc\" is not a whole number of millimetres.";
        // Only the blanks at the ends are removed. One inside is not skipped, which would turn
        // this into 203.
        QTest::newRow("a blank inside") << "2 03"
                                        << "282"
                                        << "0"
                                        << "0"
                                        << "Width \"2 03\" is not a whole number of millimetres.";
        // Anything after the digits refuses the text, so a number is not read from its beginning
        // alone.
        QTest::newRow("a unit after") << "203mm"
                                      << "282"
                                      << "0"
                                      << "0"
                                      << "Width \"203mm\" is not a whole number of millimetres.";
        QTest::newRow("below 50") << "49"
                                  << "282"
                                  << "0"
                                  << "0"
                                  << "Width \"49\" mm is less than any printer's printable area.";
        QTest::newRow("above 2000") << "203"
                                    << "2001"
                                    << "0"
                                    << "0"
                                    << "Height \"2001\" mm is more than any printer's printable area.";
        // Twenty digits exceed even a 64-bit integer. The text must still be recognised as a
        // number that is too large, and not wrap round or be called no number.
        QTest::newRow("too many digits") << "99999999999999999999"
                                         << "282"
                                         << "0"
                                         << "0"
                                         << "Width \"99999999999999999999\" mm is more than any printer's printable "
                                            "area.";
        // What was typed, blanks and all.
        QTest::newRow("both, quoted as typed") << " 30 "
                                               << "x"
                                               << "0"
                                               << "0"
                                               << "Width \" 30 \" mm is less than any printer's printable area.\n"
                                                  "Height \"x\" is not a whole number of millimetres.";
    }
    void boxes()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, widthMm);
        QFETCH(QString, heightMm);
        QFETCH(QString, refused);

        // The decimal sign is handed in, so the result does not depend on the locale of the
        // machine that runs the test.
        const CalibrationCheck check = CheckCalibration(width, height, QStringLiteral("."));

        // The whole message is compared, so the order of the lines counts too: width before
        // height, then the advice.
        QCOMPARE(check.refusal, refused.isEmpty() ? QString() : refused + kAdvice);
        QCOMPARE(check.accepted(), refused.isEmpty());
        // Checked for refused rows as well, where both texts must be "0" even if only one box was
        // wrong.
        QCOMPARE(check.width.text(), widthMm);
        QCOMPARE(check.height.text(), heightMm);
    }

    // The locale's decimal sign is taken besides the point, and only its
    // own: a comma where the locale's sign is a point is refused above.
    void localeDecimalSign_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("read"); // "0" when refused
        // The locale's sign is for reading only. The result is written with a point whatever was
        // typed.
        QTest::newRow("the locale's comma") << "202,8"
                                            << ","
                                            << "202.8";
        QTest::newRow("a point where the locale's sign is a comma") << "202.8"
                                                                    << ","
                                                                    << "202.8";
        // With three digits after the comma this is neither 1.234 nor 1234. It is refused, so a
        // grouping sign cannot quietly turn into a decimal one.
        QTest::newRow("a comma grouping thousands") << "1,234"
                                                    << ","
                                                    << "0";
        QTest::newRow("two decimals after the locale's comma") << "202,84"
                                                               << ","
                                                               << "0";
        // U+066B is the Arabic decimal separator, so the sign need not be ASCII. The escape takes
        // exactly four hex digits, which leaves the 8 behind it as a digit of the number.
        QTest::newRow("a sign of the locale's own")
            << QString::fromUtf16(u"202\u066B8") << QString::fromUtf16(u"\u066B") << "202.8";
    }
    void localeDecimalSign()
    {
        QFETCH(QString, width);
        QFETCH(QString, sign);
        QFETCH(QString, read);

        // The height is a plain valid number in each row, so the width alone decides whether the
        // pair is accepted.
        const CalibrationCheck check = CheckCalibration(width, QStringLiteral("282"), sign);

        // "0" can stand for refused because no accepted width is below 50.
        QCOMPARE(check.accepted(), read != QStringLiteral("0"));
        QCOMPARE(check.width.text(), read);
    }
};

QTEST_MAIN(TestCalibrationCheck)
#include "test_calibration_check.moc"
