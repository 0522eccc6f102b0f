// SPDX-License-Identifier: GPL-3.0-or-later
// How the print commands read the calibration boxes: the class library's
// trimming and text-to-integer conversion, with its message.
#include "commands/PrintCommands.h"
#include "platform/UserError.h"

#include <QTest>

// Checks the two steps that turn a typed box into a number: PrintCommands::trim, which removes
// blanks and control characters from the ends, and PrintCommands::strToInt, which converts
// strictly and throws a UserError for anything else. Each runs over its own table of texts, so
// trimming and conversion are tested apart.
class TestCalibrationText : public QObject {
    Q_OBJECT

private slots:
    void trim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only blanks") << "  \t "
                                     << "";
        QTest::newRow("blanks around") << " 150 "
                                       << "150";
        // The literal is in two pieces because a \x escape takes every hex digit that follows, and
        // would swallow the 150.
        QTest::newRow("control characters") << QString("\t\r\n\x01"
                                                       "150\x1f")
                                            << "150";
        QTest::newRow("inner blanks kept") << " 1 50 "
                                           << "1 50";
        QTest::newRow("delete is not a blank") << QString("150\x7f") << QString("150\x7f");
        // QString::trimmed would remove this character, since Qt counts it as a space, so it
        // cannot stand in for trim.
        QTest::newRow("no-break space is not a blank")
            << QString::fromUtf16(u"\u00a0150") << QString::fromUtf16(u"\u00a0150");
    }
    void trim()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(PrintCommands::trim(text), trimmed);
    }

    void strToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("leading zeros") << "000203" << true << 203;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("minus") << "-5" << true << -5;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // 2147483648 does not fit an int, so the literal is negated as a long long and then
        // narrowed.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("one too large") << "2147483648" << false << 0;
        QTest::newRow("one too small") << "-2147483649" << false << 0;
        QTest::newRow("far too large") << "0999999999999999999999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("sign after zero") << "0-5" << false << 0;
        QTest::newRow("decimal") << "012.5" << false << 0;
        // Conversion does not trim, so blanks have to be removed before the call.
        QTest::newRow("blank") << "1 " << false << 0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0;
        // These are Arabic-Indic digits, which Unicode counts as decimal digits. Only 0 to 9 are
        // accepted.
        QTest::newRow("other digits") << QString::fromUtf16(u"\u0661\u0662") << false << 0;
    }
    void strToInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        try {
            const int32_t converted = PrintCommands::strToInt(text);
            // Reached only when nothing was thrown, so an invalid text that gets this far fails
            // the row. The value 0 in the invalid rows is never compared.
            QVERIFY2(valid, "accepted an invalid text");
            QCOMPARE(converted, value);
        } catch (const UserError& e) {
            QVERIFY2(!valid, e.what());
            // The message must quote the text unchanged, so "1 " keeps its blank inside the
            // quotes.
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
};

QTEST_MAIN(TestCalibrationText)
#include "test_calibration_text.moc"
