// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs that make and resize a station design, driven as a user
// drives them: figures typed in millimetres or feet and inches, OK clicked,
// and what no board can have refused in the dialog, which stays open.
#include "design/Measurements.h"
#include "design/StationFigures.h"
#include "forms/FiguresDialog.h"
#include "forms/ResizeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives FiguresDialog and ResizeDialog through key and mouse events and checks the StationDesign
// each hands back. The figures test converts the typed values to millimetres by hand, passes them
// to FromFigures, and compares the two designs by their measured figures. The resize test takes
// Resized as its reference and wants equal designs. Refused input is checked by the dialog staying
// open, giving no design and showing a sentence in RefusalLabel. Every test builds its own dialog
// and shows it without exec(), so control comes back after each event and nothing is shared
// between tests.
Q_DECLARE_METATYPE(BoardFigures)
Q_DECLARE_METATYPE(Units)

namespace {

// What is typed into which field, by the field's name.
using Typing = QList<QPair<QString, QString>>;

// The allowance for figures measured off an outline, which FromFigures has to fit to what was
// asked. The resize tests do not use it: they compare designs for equality.
constexpr double FigureMm = 0.1;

// Keeps the expected figures in millimetres whatever unit a row types: inches(8.25) is 209.55, the
// same number the millimetre row types.
double inches(double in)
{
    return in * MmPerInch;
}

// A figure not given stays an empty optional, as a field left blank does, so FromFigures chooses
// it on both sides of the comparison. The waist, tail width and wide point have no parameter here;
// rows that need them set them on the result.
BoardFigures Board(double length, std::optional<double> width, std::optional<double> nose = {},
                   std::optional<double> tail = {}, std::optional<TailKind> kind = {})
{
    BoardFigures f;
    f.length = length;
    f.width = width;
    f.noseWidth12In = nose;
    f.tailWidth12In = tail;
    f.tailKind = kind;
    return f;
}

// Finds a child at any depth by object name and type. A missing one ends the whole test program
// through qFatal, so callers use the pointer unchecked; renaming a field in a dialog shows up
// here.
template <class Widget>
Widget* Child(const QWidget& parent, const char* name)
{
    auto* child = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no %s named %s", Widget::staticMetaObject.className(), name);
    return child;
}

// Fills the fields in the order listed, which matters where one field enables or disables another.
// Selecting all first makes the keys replace what the field shows, such as the size a ResizeDialog
// starts with, instead of adding to it.
void Type(QWidget& dialog, const Typing& typing)
{
    for (const auto& [field, text] : typing) {
        auto* edit = Child<QLineEdit>(dialog, qPrintable(field));
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
}

void ClickOk(QWidget& dialog)
{
    QPushButton* ok = Child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok);
    // The click is delivered before this returns, so the dialog has already accepted or refused
    // when the caller looks at it.
    QTest::mouseClick(ok, Qt::LeftButton);
}

// The figures a shaper reads on the board, each to compare within 0.1 mm.
QList<double> Figures(const StationDesign& design)
{
    // Makes the outline again from the design alone, so what is measured is what the design itself
    // holds and not something the dialog kept beside it.
    const StationResult made = StationOutline::make(design);
    if (!made)
        qFatal("a design shown that no outline has: %s", qPrintable(made.refusal));
    const Measurements m = Measure(made.outline->curve());
    // The order is relied on by index: twelveInchWidthsFollowTheLength reads the nose at 2 and the
    // tail at 3, and failure messages print the index. Add new figures at the end.
    return {m.length, m.width, m.noseWidth12In(), m.tailWidth12In(), m.widestFromMiddle(), m.leftCornerWidth};
}

// The longboard of the examples, 9'1" x 22 1/2".
StationDesign Longboard()
{
    const StationResult made = FromFigures(Board(inches(109), inches(22.5), inches(17.5), inches(14.5)));
    // QVERIFY leaves a function with a plain return, which does not fit one that returns a value,
    // so the helpers stop with qFatal instead.
    if (!made)
        qFatal("no longboard: %s", qPrintable(made.refusal));
    return made.outline->design();
}

} // namespace

// Qt Test runs each private slot as a test, once for every row of the slot with the same name and
// "_data". Values in a row must follow the order and types of its addColumn calls, and QFETCH
// finds them by column name, so a renamed column must be renamed in both places.
class StationDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Each of the five boards comes once in millimetres and once in inches, with the same expected
    // figures, so both ways of typing must lead to one board. The rows also vary the notation:
    // with and without a unit, fractions, decimals, feet with and without a space.
    void theFiveBoardsTyped_data()
    {
        QTest::addColumn<Units>("units");
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QString>("tailShape");
        QTest::addColumn<BoardFigures>("figures");
        const auto mm = Units::Millimetres;
        const auto in = Units::Inches;
        // One figure has its unit and the other has none, so both forms are read in one row. 32 in
        // is 812.8 mm and 8 1/4 in is 209.55 mm.
        QTest::newRow("street deck, mm") << mm << Typing{{"LengthEdit", "812.8"}, {"WidthEdit", "209.55 mm"}}
                                         << QString() << Board(inches(32), inches(8.25));
        QTest::newRow("street deck, in") << in << Typing{{"LengthEdit", "2' 8\""}, {"WidthEdit", "8 1/4"}} << QString()
                                         << Board(inches(32), inches(8.25));
        const Typing shortboardMm{{"LengthEdit", "1828.8"},
                                  {"WidthEdit", "495.3"},
                                  {"NoseWidth12InEdit", "292.1"},
                                  {"TailWidth12InEdit", "361.95"}};
        const Typing shortboardIn{{"LengthEdit", "6'0\""},
                                  {"WidthEdit", "19 1/2"},
                                  {"NoseWidth12InEdit", "11 1/2\""},
                                  {"TailWidth12InEdit", "14 1/4\""}};
        // The tail kind stands twice in a row, as the text to pick in the box and as the value in
        // the figures; the two must name the same tail.
        const BoardFigures shortboard = Board(inches(72), inches(19.5), inches(11.5), inches(14.25), TailKind::Squash);
        QTest::newRow("shortboard, mm") << mm << shortboardMm << "Squash" << shortboard;
        QTest::newRow("shortboard, in") << in << shortboardIn << "Squash" << shortboard;
        const BoardFigures fish = Board(inches(66), inches(21), inches(16), inches(15.5), TailKind::Swallow);
        QTest::newRow("fish, mm") << mm
                                  << Typing{{"LengthEdit", "1676.4"},
                                            {"WidthEdit", "533.4"},
                                            {"NoseWidth12InEdit", "406.4"},
                                            {"TailWidth12InEdit", "393.7"}}
                                  << "Swallow" << fish;
        // The length has no inch mark after the 6 and still has to read as 5 x 12 + 6 = 66 in, the
        // 1676.4 mm of the row before.
        QTest::newRow("fish, in") << in
                                  << Typing{{"LengthEdit", "5' 6"},
                                            {"WidthEdit", "21"},
                                            {"NoseWidth12InEdit", "16"},
                                            {"TailWidth12InEdit", "15 1/2"}}
                                  << "Swallow" << fish;
        // No tail is picked in the box and none is given in the figures, so this also checks that
        // the dialog's untouched choice agrees with what FromFigures takes by itself.
        const BoardFigures longboard = Board(inches(109), inches(22.5), inches(17.5), inches(14.5));
        QTest::newRow("longboard, mm") << mm
                                       << Typing{{"LengthEdit", "2768.6"},
                                                 {"WidthEdit", "571.5"},
                                                 {"NoseWidth12InEdit", "444.5"},
                                                 {"TailWidth12InEdit", "368.3"}}
                                       << QString() << longboard;
        QTest::newRow("longboard, in") << in
                                       << Typing{{"LengthEdit", "9'1\""},
                                                 {"WidthEdit", "22 1/2\""},
                                                 {"NoseWidth12InEdit", "17.5"},
                                                 {"TailWidth12InEdit", "14 1/2"}}
                                       << QString() << longboard;
        QTest::newRow("paddleboard, mm") << mm << Typing{{"LengthEdit", "3200.4"}, {"WidthEdit", "787.4"}} << QString()
                                         << Board(inches(126), inches(31));
        QTest::newRow("paddleboard, in") << in << Typing{{"LengthEdit", "10' 6\""}, {"WidthEdit", "31\""}} << QString()
                                         << Board(inches(126), inches(31));
        // A waist and a tail width: the choice and the fields it opens.
        BoardFigures waisted = Board(1500, 300, {}, {}, TailKind::Square);
        // Setting the waist also makes the test tick WaistCheck, so a row that types into
        // WaistEdit must set it here.
        waisted.waist = 250;
        waisted.tailWidth = 200;
        QTest::newRow("sides bow in, square tail, mm")
            << mm
            << Typing{{"LengthEdit", "1500"}, {"WidthEdit", "300"}, {"WaistEdit", "250"}, {"TailWidthEdit", "200"}}
            << "Square" << waisted;
        BoardFigures ahead = Board(inches(90), inches(19), {}, {}, TailKind::Pin);
        // The wide point is signed, so a minus before a mixed fraction has to cover all of it: -2
        // 1/2 is -2.5 in, or -63.5 mm, not -1.5 in.
        ahead.widePoint = inches(-2.5);
        QTest::newRow("pin tail, wide point behind, in")
            << in << Typing{{"LengthEdit", "7'6\""}, {"WidthEdit", "19"}, {"WidePointEdit", "-2 1/2\""}} << "Pin"
            << ahead;
    }
    // Each figure typed comes out as FromFigures makes it of the same
    // figures in millimetres.
    void theFiveBoardsTyped()
    {
        QFETCH(Units, units);
        QFETCH(Typing, typing);
        QFETCH(QString, tailShape);
        QFETCH(BoardFigures, figures);
        // The units decide how a bare number is read: "21" is 533.4 mm in an inch dialog and 21 mm
        // in the other.
        FiguresDialog dialog(units);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A check box reacts only over its indicator and text, and the middle of a wide one, where
        // a click goes by default, can miss both. The point near the corner aims at the indicator.
        // The waist is ticked before typing because it opens the field.
        if (figures.waist)
            QTest::mouseClick(Child<QCheckBox>(dialog, "WaistCheck"), Qt::LeftButton, {}, QPoint(4, 4));
        if (!tailShape.isEmpty()) {
            auto* box = Child<QComboBox>(dialog, "TailShapeBox");
            box->setFocus();
            // Steps down from the current entry and stops at the last one, so a text that is not
            // in the list cannot loop for ever; the comparison of tail kinds below then tells.
            // Entries above the starting one are not reached.
            while (box->currentText() != tailShape && box->currentIndex() < box->count() - 1)
                QTest::keyClick(box, Qt::Key_Down);
        }
        // Typing comes after the choices, since a tail shape or the waist box can open fields that
        // the row fills.
        Type(dialog, typing);
        ClickOk(dialog);
        QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(Child<QLabel>(dialog, "RefusalLabel")->text()));
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.design());
        const StationResult expected = FromFigures(figures);
        QVERIFY2(expected, qPrintable(expected.refusal));
        // Compared by itself because Figures holds only lengths, and two tail kinds could measure
        // alike.
        QCOMPARE(dialog.design()->tail.kind, expected.outline->design().tail.kind);
        const QList<double> typed = Figures(*dialog.design()), meant = Figures(expected.outline->design());
        for (int i = 0; i < typed.size(); ++i)
            QVERIFY2(std::abs(typed[i] - meant[i]) <= FigureMm,
                     qPrintable(QStringLiteral("figure %1: %2, not %3").arg(i).arg(typed[i]).arg(meant[i])));
    }

    // Each sentence is only the start of the message, so the limits or advice that follow can
    // change without touching the rows.
    void refusedFiguresKeepTheDialogOpen_data()
    {
        QTest::addColumn<Units>("units");
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QString>("sentence");
        const auto mm = Units::Millimetres;
        QTest::newRow("no length") << mm << Typing{{"WidthEdit", "500"}} << "The length is needed.";
        QTest::newRow("length too short") << mm << Typing{{"LengthEdit", "250"}} << "The length must be from";
        QTest::newRow("wider than long") << mm << Typing{{"LengthEdit", "400"}, {"WidthEdit", "450"}}
                                         << "The width must be";
        // The text begins as a good figure, 19 1/2 in, and goes on with a stray 3: the whole text
        // must be readable, not just its beginning.
        QTest::newRow("unreadable width") << Units::Inches << Typing{{"LengthEdit", "6'"}, {"WidthEdit", "19 1/2 in 3"}}
                                          << "Width: \"19 1/2 in 3\" is not a length";
        QTest::newRow("12 in nose wider than the board")
            << mm << Typing{{"LengthEdit", "1800"}, {"WidthEdit", "500"}, {"NoseWidth12InEdit", "520"}}
            << "The nose's width 12 in";
        // The middle of an 1800 mm board is 900 mm from either end and 12 in is 304.8 mm, so the
        // stations lie 595.2 mm from the middle, and 700 is past them.
        QTest::newRow("wide point past the 12 in stations")
            << mm << Typing{{"LengthEdit", "1800"}, {"WidePointEdit", "700"}} << "The wide point must lie within";
    }
    // The sentence names the figure; the dialog stays open with what was
    // typed, and gives no design.
    void refusedFiguresKeepTheDialogOpen()
    {
        QFETCH(Units, units);
        QFETCH(Typing, typing);
        QFETCH(QString, sentence);
        FiguresDialog dialog(units);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Type(dialog, typing);
        ClickOk(dialog);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.design());
        const QString shown = Child<QLabel>(dialog, "RefusalLabel")->text();
        QVERIFY2(shown.startsWith(sentence), qPrintable(shown));
        for (const auto& [field, text] : typing)
            QCOMPARE(Child<QLineEdit>(dialog, qPrintable(field))->text(), text);
        // Mended, the same dialog accepts.
        if (units == Units::Inches)
            Type(dialog,
                 {{"LengthEdit", "6'"}, {"WidthEdit", "20"}, {"NoseWidth12InEdit", "12"}, {"WidePointEdit", "1/2"}});
        else
            Type(dialog,
                 {{"LengthEdit", "1800"}, {"WidthEdit", "500"}, {"NoseWidth12InEdit", "300"}, {"WidePointEdit", "10"}});
        // The mending writes the length, width, nose width and wide point, which are all the
        // fields the refused rows type into, so no refused text is left. A new row that uses
        // another field needs that field mended too.
        ClickOk(dialog);
        QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(Child<QLabel>(dialog, "RefusalLabel")->text()));
        QVERIFY(dialog.design());
    }

    // The rows sit close on either side of the limit. 24 in is 609.6 mm and stays below 610, so
    // two feet exactly is still too short, while 2' 1" is 635 mm and opens the fields.
    void twelveInchWidthsFollowTheLength_data()
    {
        QTest::addColumn<Units>("units");
        QTest::addColumn<QString>("length");
        QTest::addColumn<bool>("asked");
        QTest::newRow("609 mm") << Units::Millimetres << "609" << false;
        QTest::newRow("610 mm") << Units::Millimetres << "610" << true;
        QTest::newRow("24 in, 609.6 mm") << Units::Inches << "24" << false;
        QTest::newRow("2' 1\"") << Units::Inches << "2' 1\"" << true;
    }
    // Below 610 mm the 12 in fields are disabled and what they hold is not
    // read: a board that short is made without them.
    void twelveInchWidthsFollowTheLength()
    {
        QFETCH(Units, units);
        QFETCH(QString, length);
        QFETCH(bool, asked);
        FiguresDialog dialog(units);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* nose = Child<QLineEdit>(dialog, "NoseWidth12InEdit");
        auto* tail = Child<QLineEdit>(dialog, "TailWidth12InEdit");
        const bool inInches = units == Units::Inches;
        // The length goes in last, so the 12 in fields already hold text when it disables them.
        // That is what lets the short rows show that leftover text is ignored.
        Type(dialog, {{"NoseWidth12InEdit", inInches ? "4" : "101.6"},
                      {"TailWidth12InEdit", inInches ? "4 1/2" : "114.3"},
                      {"LengthEdit", length}});
        QCOMPARE(nose->isEnabled(), asked);
        QCOMPARE(tail->isEnabled(), asked);
        ClickOk(dialog);
        QVERIFY2(dialog.design(), qPrintable(Child<QLabel>(dialog, "RefusalLabel")->text()));
        // For a short board it is enough that a design was made; for the others the widths typed
        // must be found on the outline, 4 in as 101.6 mm and 4 1/2 in as 114.3 mm.
        if (asked) {
            const QList<double> figures = Figures(*dialog.design());
            QVERIFY(std::abs(figures[2] - 101.6) <= FigureMm);
            QVERIFY(std::abs(figures[3] - 114.3) <= FigureMm);
        }
    }

    void resizes_data()
    {
        QTest::addColumn<Units>("units");
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<double>("length"); // NaN: kept
        QTest::addColumn<double>("width");
        // The columns are plain doubles, so NaN stands in for "no new figure" and is turned into
        // an empty optional before Resized is called.
        const double kept = qQNaN();
        const auto in = Units::Inches;
        const auto mm = Units::Millimetres;
        QTest::newRow("to 9'6\"") << in << Typing{{"NewLengthEdit", "9'6\""}} << inches(114) << kept;
        QTest::newRow("to 23\" wide") << in << Typing{{"NewWidthEdit", "23"}} << kept << inches(23);
        QTest::newRow("both, mm") << mm << Typing{{"NewLengthEdit", "2500"}, {"NewWidthEdit", "540 mm"}} << 2500.0
                                  << 540.0;
        QTest::newRow("width emptied, length typed")
            << mm << Typing{{"NewLengthEdit", "2896"}, {"NewWidthEdit", ""}} << 2896.0 << kept;
    }
    // The fields start at the true figures; what is typed is the new size
    // Resized gives, a figure left as shown kept exactly.
    void resizes()
    {
        QFETCH(Units, units);
        QFETCH(Typing, typing);
        QFETCH(double, length);
        QFETCH(double, width);
        const StationDesign longboard = Longboard();
        ResizeDialog dialog(longboard, units);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The outline is used unchecked because Longboard() took this design from one that was
        // made.
        const Measurements before = Measure(StationOutline::make(longboard).outline->curve());
        QCOMPARE(Child<QLineEdit>(dialog, "NewLengthEdit")->text(), FormatLength(before.length, units));
        QCOMPARE(Child<QLineEdit>(dialog, "NewWidthEdit")->text(), FormatWidth(before.width, units));
        Type(dialog, typing);
        ClickOk(dialog);
        QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(Child<QLabel>(dialog, "RefusalLabel")->text()));
        QVERIFY(dialog.design());
        // NaN is unequal even to itself, so it has to be tested with qIsNaN and not with ==.
        const auto asked = [](double figure) { return qIsNaN(figure) ? std::nullopt : std::optional(figure); };
        const StationResult expected = Resized(longboard, asked(length), asked(width));
        QVERIFY(expected);
        // Equality without tolerance: a kept figure that was read back from its field, where it is
        // shown rounded, could differ slightly from the design and fail here.
        QVERIFY(*dialog.design() == expected.outline->design());
    }

    // Left as shown, nothing is resized: the dialog closes with no design.
    void nothingChangedResizesNothing()
    {
        ResizeDialog dialog(Longboard(), Units::Inches);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ClickOk(dialog);
        // The cast gives both sides the same type, as QCOMPARE requires; result() returns an int.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Accepted alone therefore does not promise a design: whoever opens this dialog has to
        // test design() before using it.
        QVERIFY(!dialog.design());
    }

    void refusedSizeKeepsTheDialogOpen_data()
    {
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("too long") << Typing{{"NewLengthEdit", "4500"}} << "The length must be";
        QTest::newRow("too wide") << Typing{{"NewWidthEdit", "1300"}} << "The width must be";
        // Feet are read from the mark, as in the 9'6" of resizes_data, and not from the word.
        QTest::newRow("unreadable") << Typing{{"NewLengthEdit", "9 feet"}} << "Length: \"9 feet\" is not a length";
    }
    // The rows change one figure of a good longboard, 2768.6 x 571.5 mm, and leave the other as
    // shown, so the refusal can only be about the figure typed.
    void refusedSizeKeepsTheDialogOpen()
    {
        QFETCH(Typing, typing);
        QFETCH(QString, sentence);
        ResizeDialog dialog(Longboard(), Units::Millimetres);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Type(dialog, typing);
        ClickOk(dialog);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.design());
        const QString shown = Child<QLabel>(dialog, "RefusalLabel")->text();
        QVERIFY2(shown.startsWith(sentence), qPrintable(shown));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(StationDialogsTest)
#include "test_station_dialogs.moc"
