// SPDX-License-Identifier: GPL-3.0-or-later
// Measurements as the user reads them: millimetres to a tenth, or feet and
// inches to the nearest 1/16".
#include "design/Units.h"

#include <QTest>

namespace {

void addRow(const char* name, double mm, const char* millimetres, const char* inches, const char* feetAndInches)
{
    QTest::newRow(name) << mm << QString(millimetres) << QString(inches) << QString(feetAndInches);
}

} // namespace

class TestUnits : public QObject {
    Q_OBJECT

private slots:
    void formats_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<QString>("millimetres");
        QTest::addColumn<QString>("inches");
        QTest::addColumn<QString>("feetAndInches");
        // 1881 mm = 74.055", 1184.9 sixteenths; 499 mm = 314.3 sixteenths.
        addRow("shortboard length", 1881.0, "1881.0 mm", "74 1/16\"", "6' 2 1/16\"");
        addRow("shortboard width", 499.0, "499.0 mm", "19 5/8\"", "1' 7 5/8\"");
        // To the nearest sixteenth: 1.6 mm is 1.008/16", 2.3 mm 1.449/16",
        // 2.5 mm 1.575/16", 6.4 mm 4.03/16", 9.6 mm 6.05/16".
        addRow("just over 1/16", 1.6, "1.6 mm", "1/16\"", "1/16\"");
        addRow("under 3/32", 2.3, "2.3 mm", "1/16\"", "1/16\"");
        addRow("over 3/32", 2.5, "2.5 mm", "1/8\"", "1/8\"");
        addRow("a quarter", 6.4, "6.4 mm", "1/4\"", "1/4\"");
        addRow("three eighths", 9.6, "9.6 mm", "3/8\"", "3/8\"");
        // Whole feet, and no whole inches after the feet.
        addRow("six feet", 1828.8, "1828.8 mm", "72\"", "6' 0\"");
        addRow("six feet and a half inch", 1841.5, "1841.5 mm", "72 1/2\"", "6' 0 1/2\"");
        // Carry: 2.995" rounds up to 3"; 83.988" to 7' 0"; 11.992" to a foot.
        addRow("carry into the inches", 76.07, "76.1 mm", "3\"", "3\"");
        addRow("carry into the feet", 2133.3, "2133.3 mm", "84\"", "7' 0\"");
        addRow("carry up to a foot", 304.6, "304.6 mm", "12\"", "1' 0\"");
        addRow("under a foot", 303.0, "303.0 mm", "11 15/16\"", "11 15/16\"");
        addRow("nothing", 0.0, "0.0 mm", "0\"", "0\"");
        addRow("rounds to nothing, below zero", -0.04, "0.0 mm", "0\"", "0\"");
        // An inside-out board's corner width: 80 mm is 50.4 sixteenths.
        addRow("below zero", -80.0, "-80.0 mm", "-3 1/8\"", "-3 1/8\"");
        addRow("to a tenth of a millimetre", 1005.874, "1005.9 mm", "39 5/8\"", "3' 3 5/8\"");
    }
    void formats()
    {
        QFETCH(double, mm);
        QFETCH(QString, millimetres);
        QFETCH(QString, inches);
        QFETCH(QString, feetAndInches);
        QCOMPARE(FormatMillimetres(mm), millimetres);
        QCOMPARE(FormatInches(mm), inches);
        QCOMPARE(FormatFeetAndInches(mm), feetAndInches);
    }

    // Lengths along the board in feet and inches, widths in inches.
    void lengthsAndWidths()
    {
        QCOMPARE(FormatLength(1881, Units::Inches), QStringLiteral("6' 2 1/16\""));
        QCOMPARE(FormatWidth(1881, Units::Inches), QStringLiteral("74 1/16\""));
        QCOMPARE(FormatLength(1881, Units::Millimetres), QStringLiteral("1881.0 mm"));
        QCOMPARE(FormatWidth(499, Units::Millimetres), QStringLiteral("499.0 mm"));
    }
};

QTEST_MAIN(TestUnits)
#include "test_units.moc"
