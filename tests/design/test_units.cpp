// SPDX-License-Identifier: GPL-3.0-or-later
// Measurements as the user reads them: millimetres to a tenth, or feet and
// inches to the nearest 1/16".
#include "design/Units.h"

#include <QTest>
#include <cmath>

namespace {

// Marks a row whose text must be turned down. NaN never satisfies a comparison with a tolerance,
// so the tests look for it with std::isnan before they take any difference.
constexpr double Refused = NAN;

// Fills the columns text, units, mm in that order, so each data function calling it must declare
// them the same way. The unit is part of the row's name because some texts, such as 19 3/4, are
// tried under both units.
void addTyped(const char* text, Units units, double mm)
{
    QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(units == Units::Inches ? "in" : "mm", text)))
        << QString::fromUtf8(text) << units << mm;
}

void addRow(const char* name, double mm, const char* millimetres, const char* inches, const char* feetAndInches)
{
    QTest::newRow(name) << mm << QString(millimetres) << QString(inches) << QString(feetAndInches);
}

} // namespace

// Lets addColumn and QFETCH carry the enum. It has to stand at global scope, ahead of the first
// use.
Q_DECLARE_METATYPE(Units)

class TestUnits : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with formats() by the _data suffix and runs that test once per row.
    void formats_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<QString>("millimetres");
        QTest::addColumn<QString>("inches");
        QTest::addColumn<QString>("feetAndInches");
        // 1881 mm = 74.055", 1184.9 sixteenths; 499 mm = 314.3 sixteenths.
        addRow("shortboard length", 1881.0, "1881.0 mm", "74 1/16\"", "6' 2 1/16\"");
        // 314 sixteenths are 19 whole inches (304) and 10/16, written in lowest terms as 5/8.
        addRow("shortboard width", 499.0, "499.0 mm", "19 5/8\"", "1' 7 5/8\"");
        // To the nearest sixteenth: 1.6 mm is 1.008/16", 2.3 mm 1.449/16",
        // 2.5 mm 1.575/16", 6.4 mm 4.03/16", 9.6 mm 6.05/16".
        addRow("just over 1/16", 1.6, "1.6 mm", "1/16\"", "1/16\"");
        // This row and the next straddle the point between two steps, 1.5 sixteenths or 2.38 mm.
        addRow("under 3/32", 2.3, "2.3 mm", "1/16\"", "1/16\"");
        addRow("over 3/32", 2.5, "2.5 mm", "1/8\"", "1/8\"");
        addRow("a quarter", 6.4, "6.4 mm", "1/4\"", "1/4\"");
        addRow("three eighths", 9.6, "9.6 mm", "3/8\"", "3/8\"");
        // Whole feet, and no whole inches after the feet.
        addRow("six feet", 1828.8, "1828.8 mm", "72\"", "6' 0\"");
        // The 0 stays between the feet and a fraction, whereas a length under an inch is written
        // as the bare fraction.
        addRow("six feet and a half inch", 1841.5, "1841.5 mm", "72 1/2\"", "6' 0 1/2\"");
        // Carry: 2.995" rounds up to 3"; 83.988" to 7' 0"; 11.992" to a foot.
        addRow("carry into the inches", 76.07, "76.1 mm", "3\"", "3\"");
        // Rounding has to come before the split into feet and inches. Split first, 83.988" would
        // give 6' and 11.988", which then rounds to 6' 12".
        addRow("carry into the feet", 2133.3, "2133.3 mm", "84\"", "7' 0\"");
        addRow("carry up to a foot", 304.6, "304.6 mm", "12\"", "1' 0\"");
        // 190.87 sixteenths round to 191, one short of a foot, so no feet are written at all.
        addRow("under a foot", 303.0, "303.0 mm", "11 15/16\"", "11 15/16\"");
        addRow("nothing", 0.0, "0.0 mm", "0\"", "0\"");
        // The sign has to go once the figure rounds to zero; plain number formatting would leave
        // "-0.0".
        addRow("rounds to nothing, below zero", -0.04, "0.0 mm", "0\"", "0\"");
        // An inside-out board's corner width: 80 mm is 50.4 sixteenths.
        addRow("below zero", -80.0, "-80.0 mm", "-3 1/8\"", "-3 1/8\"");
        // 633.6 sixteenths round to 634, which is 39 10/16 inches; the 39 whole inches then split
        // into 3' 3.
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

    // Figures as a shaper types them, and texts that are no figure.
    void parsesTypedLengths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Units>("units");
        QTest::addColumn<double>("mm"); // NaN: refused
        const Units mm = Units::Millimetres, in = Units::Inches;
        const double inch = 25.4;
        addTyped("1880", mm, 1880);
        addTyped("1880.5", mm, 1880.5);
        addTyped(" 1880.5 mm ", mm, 1880.5);
        addTyped("0", mm, 0);
        addTyped("74", in, 74 * inch);
        addTyped("74.5", in, 74.5 * inch);
        addTyped("74.5\"", in, 74.5 * inch);
        // 6 * 12 + 2 = 74 inches. The space after the foot mark and the closing inch mark are both
        // optional.
        addTyped("6'2\"", in, 74 * inch);
        addTyped("6' 2\"", in, 74 * inch);
        addTyped("6'", in, 72 * inch);
        addTyped("6'2", in, 74 * inch);
        addTyped("19 3/4", in, 19.75 * inch);
        addTyped("8 1/4\"", in, 8.25 * inch);
        addTyped("6'2 1/2\"", in, 74.5 * inch);
        addTyped("6' 2 1/16\"", in, (74 + 1.0 / 16) * inch);
        addTyped("6' 0\"", in, 72 * inch);
        addTyped("6' 0 1/2\"", in, 72.5 * inch);
        addTyped("1/2\"", in, 0.5 * inch);
        addTyped("6' 11 15/16\"", in, (83 + 15.0 / 16) * inch);
        // No figure.
        addTyped("", mm, Refused);
        // A length takes no sign; ParseOffset is the one that accepts it.
        addTyped("-5", mm, Refused);
        addTyped("long", mm, Refused);
        addTyped("1,880", mm, Refused);
        addTyped("1880 in", mm, Refused);
        // The units passed in decide the reading: feet and inch marks do not switch a millimetre
        // field over to inches.
        addTyped("6'2\"", mm, Refused);
        addTyped("19 3/4", mm, Refused);
        // Common number converters accept an exponent, inf and nan, so a successful conversion
        // alone does not make a text a figure.
        addTyped("1e3", mm, Refused);
        addTyped("inf", mm, Refused);
        addTyped("nan", mm, Refused);
        // Nothing but digits, yet beyond the largest double, about 1.8e308, so it would overflow
        // to infinity.
        addTyped(
            "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
            "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
            "9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
            "99999999999",
            mm, Refused);
        addTyped("", in, Refused);
        addTyped("\"", in, Refused);
        addTyped("'", in, Refused);
        addTyped("6'\"", in, Refused);
        addTyped("-74", in, Refused);
        addTyped("1/0", in, Refused);
        addTyped("0/0", in, Refused);
        // A fraction must lie strictly between 0 and 1: 3/2 and 5/4 are refused, and so is 0/4
        // below.
        addTyped("3/2", in, Refused);
        addTyped("19 5/4", in, Refused);
        addTyped("19 0/4", in, Refused);
        addTyped("/4", in, Refused);
        addTyped("19 3/", in, Refused);
        // A decimal and a fraction do not mix in one figure.
        addTyped("19.5 1/2", in, Refused);
        addTyped("6'14\"", in, Refused);
        // After a foot mark the inches must stay below 12, and this is the exact limit. Without
        // feet, 74 inches is fine.
        addTyped("6'12\"", in, Refused);
        // Feet must be a whole number.
        addTyped("6.5'", in, Refused);
        addTyped("6'2'", in, Refused);
        addTyped("74\"\"", in, Refused);
        addTyped("74 mm", in, Refused);
        addTyped("six feet", in, Refused);
    }
    void parsesTypedLengths()
    {
        QFETCH(QString, text);
        QFETCH(Units, units);
        QFETCH(double, mm);
        const std::optional<double> parsed = ParseLength(text, units);
        if (std::isnan(mm)) {
            QVERIFY2(!parsed, qPrintable(QString::number(parsed.value_or(0))));
            return;
        }
        // QVERIFY leaves the function on failure, so the next line dereferences only a parsed
        // value.
        QVERIFY(parsed);
        // The tolerance absorbs floating-point error in the conversion from inches, not any
        // rounding of the figure.
        QVERIFY2(std::abs(*parsed - mm) < 1e-9, qPrintable(QString::number(*parsed, 'f', 6)));
    }

    // What FormatLength and FormatWidth write is read back to within the
    // 1/32" their rounding leaves, and to the tenth in millimetres.
    void readsWhatItWrites_data()
    {
        QTest::addColumn<double>("mm");
        for (double mm : {1880.4, 499.0, 209.55, 12.7, 3200.0, 303.0, 304.6, 2133.3})
            QTest::newRow(qPrintable(QString::number(mm))) << mm;
    }
    void readsWhatItWrites()
    {
        QFETCH(double, mm);
        // For example, 303.0 mm is written 11 15/16", which reads back as 303.2125 mm, inside the
        // 0.79 mm allowed.
        for (const QString& written : {FormatLength(mm, Units::Inches), FormatWidth(mm, Units::Inches)}) {
            const std::optional<double> back = ParseLength(written, Units::Inches);
            QVERIFY2(back && std::abs(*back - mm) <= 25.4 / 32 + 1e-9, qPrintable(written));
        }
        const std::optional<double> back = ParseLength(FormatLength(mm, Units::Millimetres), Units::Millimetres);
        // 209.55 mm lies halfway between two tenths, so it comes back a full 0.05 off; the extra
        // 1e-9 keeps floating-point error from failing it.
        QVERIFY2(back && std::abs(*back - mm) <= 0.05 + 1e-9, qPrintable(FormatLength(mm, Units::Millimetres)));
    }

    // An offset either way: a sign before a length.
    void parsesSignedOffsets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Units>("units");
        QTest::addColumn<double>("mm");
        addTyped("-40", Units::Millimetres, -40);
        addTyped("+40", Units::Millimetres, 40);
        addTyped("40", Units::Millimetres, 40);
        // The sign covers the whole figure: -(1 + 1/2) inches is -38.1 mm, not -1 + 1/2.
        addTyped("-1 1/2\"", Units::Inches, -1.5 * 25.4);
        addTyped("-0", Units::Millimetres, 0);
        // At most one sign, directly against the figure.
        addTyped("- 40", Units::Millimetres, Refused);
        addTyped("--40", Units::Millimetres, Refused);
        addTyped("-", Units::Millimetres, Refused);
        // What follows the sign still obeys the rules for a length, here the ban on a zero
        // denominator.
        addTyped("-1/0", Units::Inches, Refused);
    }
    void parsesSignedOffsets()
    {
        QFETCH(QString, text);
        QFETCH(Units, units);
        QFETCH(double, mm);
        const std::optional<double> parsed = ParseOffset(text, units);
        if (std::isnan(mm)) {
            QVERIFY2(!parsed, qPrintable(QString::number(parsed.value_or(0))));
            return;
        }
        QVERIFY(parsed);
        QVERIFY2(std::abs(*parsed - mm) < 1e-9, qPrintable(QString::number(*parsed, 'f', 6)));
    }
};

// Supplies main(). The .moc include has to follow the class because the Q_OBJECT class is defined
// in this .cpp, not in a header.
QTEST_MAIN(TestUnits)
#include "test_units.moc"
