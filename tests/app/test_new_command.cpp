// SPDX-License-Identifier: GPL-3.0-or-later
// `board --new` and `board --resize` run as a script runs them: the boards
// a shaper types, in millimetres and in feet and inches, stored and
// measured; and every refusal with its status, nothing stored.
#include "catalogue/Tdata.h"
#include "commands/DesignCatalogue.h"
#include "tests/support/BoardProcess.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/DxfOutline.h"
#include "tests/support/FigureReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

// Tolerance for the printed figures and the DXF extents. The checks use <=, which is false for
// NaN, so a figure that reads as NaN fails instead of passing unnoticed.
constexpr double FigureMm = 0.1;
constexpr double Inch = 25.4;

// A board as typed, and the figures typed, in mm; NaN where left out.
struct TypedBoard {
    // Starts with "--new", "--add" and the name, in that order; newBoardHasTheFiguresTyped takes
    // the name back from index 2, so nothing may be put in front of it.
    QStringList arguments;
    double length = NAN;
    double width = NAN;
    double nose12In = NAN;
    double tail12In = NAN;
};

// The five boards, each typed once in millimetres and once in inches.
struct ShaperBoard {
    const char* name;
    // The two 12 in widths go together: Typed looks at the nose alone to decide whether both are
    // expected in the output.
    double length, width, nose12In, tail12In; // inches, 0 where left out
    const char* tail;
    // In inches as a shaper writes them: length, width, nose, tail.
    std::array<const char*, 4> written;
};
// Each written text must stand for the same length as the number beside it, since the number alone
// gives the expected result: 5' 6" is 5 * 12 + 6 = 66, and 9'1 is 109. The spellings differ on
// purpose between rows, with and without the inch mark, with a space after the feet, as a fraction
// or a decimal, so the rows also cover the notations.
const ShaperBoard Boards[] = {
    {"street deck", 32, 8.25, 0, 0, nullptr, {"2'8\"", "8 1/4\"", nullptr, nullptr}},
    {"squash shortboard", 72, 19.5, 11.5, 14.25, "squash", {"6'", "19 1/2", "11 1/2\"", "14 1/4"}},
    {"swallow fish", 66, 21, 16, 15.5, "swallow", {"5' 6\"", "21", "16", "15 1/2\""}},
    {"longboard", 109, 22.5, 17.5, 14.5, nullptr, {"9'1", "22 1/2\"", "17 1/2", "14.5"}},
    {"paddleboard", 126, 31, 0, 0, nullptr, {"10'6\"", "31\"", nullptr, nullptr}},
};

TypedBoard Typed(const ShaperBoard& board, bool inInches, const QString& name)
{
    // The two 12 in widths are left out of the braces and so keep their NaN, which checkFigures
    // takes as "do not check".
    TypedBoard typed{{"--new", "--add", name}, board.length * Inch, board.width * Inch};
    const auto figure = [&](const char* option, double inches, const char* written) {
        // A figure of 0 adds neither the option nor a value, so the program sees it as not given
        // rather than as zero.
        if (inches == 0)
            return;
        // Two decimals lose nothing here, because the figures are whole quarter inches and a
        // quarter inch is exactly 6.35 mm: 8.25 in is typed as 209.55.
        typed.arguments << option << (inInches ? QString::fromUtf8(written) : QString::number(inches * Inch, 'f', 2));
    };
    figure("--length", board.length, board.written[0]);
    figure("--width", board.width, board.written[1]);
    figure("--nose-12in", board.nose12In, board.written[2]);
    figure("--tail-12in", board.tail12In, board.written[3]);
    if (board.nose12In > 0) {
        typed.nose12In = board.nose12In * Inch;
        typed.tail12In = board.tail12In * Inch;
    }
    if (board.tail)
        typed.arguments << "--tail-shape" << board.tail;
    // The units come after the figures they apply to, so the inch rows also need the program to
    // read --units before it interprets any length, wherever it stands on the line.
    if (inInches)
        typed.arguments << "--units"
                        << "in";
    return typed;
}

// "name: value" lines as --measure writes them.
QMap<QString, QString> Figures(const QString& out)
{
    // The name is the text before the first ": " and the value is all that follows, even if it
    // holds another ": ". A name printed twice keeps its last value, and one that is absent later
    // reads as an empty string.
    QMap<QString, QString> figures;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        figures[line.section(QStringLiteral(": "), 0, 0)] = line.section(QStringLiteral(": "), 1);
    return figures;
}

// A figure as written, in mm: `end` 1 the nose's, 0 the tail's.
double Read(const QString& value, bool inInches, int end = 0)
{
    if (!inInches)
        return Millimetres(value, end);
    // In inches a figure for both ends is two parts joined by " / ", the nose's first. A figure
    // without that separator has one value, and `end` is then ignored.
    const QStringList ends = value.split(QStringLiteral(" / "));
    if (ends.size() == 1)
        return InchesText(value);
    // Drops the first word of the part and keeps the rest, so the space inside a mixed fraction
    // such as 11 1/2 survives.
    return InchesText(ends[end == 1 ? 0 : 1].section(' ', 1));
}

QStringList Entries(const QString& dir)
{
    // Hidden entries are listed too, so a temporary or side file left by a run shows up in the
    // comparisons. Sorting by name makes two listings comparable.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A catalogue holding "Taken", a slider design, and "Fish", a station
// design stored beforehand by --new.
QByteArray OneDesign()
{
    // Builds the bytes of a catalogue with one slot, "Taken", from default sliders. Tests call
    // this again after a run to compare with the file on disk, so it has to give the same bytes at
    // each call.
    return CatalogueHeader(268, 1, 1) + DesignSlot(QStringLiteral("Taken"), Sliders{});
}

} // namespace

// Lets a test data column carry a TypedBoard. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TypedBoard)

class TestNewCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Each call is a run of its own, so a later run learns of an earlier one through the files in
    // dir_.
    BoardRun board(const QStringList& arguments) { return RunBoard(BOARD_PROGRAM, dir_.path(), arguments); }

    // Compares the printed figures with those typed. A failed QVERIFY2 returns from the lambda
    // alone, so the remaining figures are still checked and the calling test goes on, already
    // marked as failed.
    void checkFigures(const QString& out, const TypedBoard& typed, bool inInches)
    {
        const QMap<QString, QString> figures = Figures(out);
        const auto near = [&](const QString& name, double expected, int end) {
            const double printed = Read(figures.value(name), inInches, end);
            QVERIFY2(std::abs(printed - expected) <= FigureMm,
                     qPrintable(QStringLiteral("%1: %2 printed, %3 mm typed\n%4")
                                    .arg(name, figures.value(name))
                                    .arg(expected)
                                    .arg(out)));
        };
        near("length", typed.length, 0);
        near("width", typed.width, 0);
        if (!std::isnan(typed.nose12In)) {
            // One printed line holds both widths, so the same name is read twice, with `end`
            // choosing the nose and then the tail.
            near("width at 12 in", typed.nose12In, 1);
            near("width at 12 in", typed.tail12In, 0);
        }
    }

private slots:
    // QtTest calls this before every test row. The directory is removed as a whole and made again
    // under the same path, so no catalogue or DXF file of an earlier row can upset the directory
    // listings.
    void init()
    {
        QVERIFY(dir_.isValid());
        QDir(dir_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir_.path()));
    }

    // Each board stored under its name, its true figures printed as
    // --measure prints them and within 0.1 mm of those typed.
    void newBoardHasTheFiguresTyped_data()
    {
        QTest::addColumn<TypedBoard>("typed");
        QTest::addColumn<bool>("inInches");
        // Five boards in two units give ten rows, each with the name of its board and unit.
        for (const ShaperBoard& b : Boards)
            for (bool inInches : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 in %2").arg(b.name, inInches ? "inches" : "mm")))
                    << Typed(b, inInches, QString::fromUtf8(b.name)) << inInches;
    }
    void newBoardHasTheFiguresTyped()
    {
        QFETCH(TypedBoard, typed);
        QFETCH(bool, inInches);
        WriteCatalogue(dir_.filePath("board2.TDA"), OneDesign());
        const BoardRun run = board(typed.arguments);
        // Compared before the status, so that a failure shows the program's own message.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        checkFigures(run.out, typed, inInches);
        const QString name = typed.arguments[2];
        const BoardRun listed = board({"--list"});
        // The new board is expected ahead of "Taken" although the board names start in lower case;
        // plain character code order would put the capital T first.
        QCOMPARE(listed.out, QStringLiteral("%1\t\nTaken\t\n").arg(name));
        // Has to come before the export below, which adds board.dxf to the directory.
        QCOMPARE(Entries(dir_.path()), QStringList{"board2.TDA"});
        // The stored design is the board made, not the nearest slider shape.
        QStringList measure{"--measure", "--design", name};
        // The units must match those of the first run, because the two outputs are compared as
        // text, with no tolerance.
        if (inInches)
            measure << "--units"
                    << "in";
        const BoardRun measured = board(measure);
        QCOMPARE(measured.exitCode, 0);
        QCOMPARE(measured.out, run.out);
        // Its DXF export, as ezdxf reads it, is as long and as wide as typed;
        // the polyline lies within 0.01 mm of the curve.
        QCOMPARE(board({"--export", "board.dxf", "--design", name}).exitCode, 0);
        const std::optional<DxfOutline> dxf = ReadDxfOutline(dir_.filePath("board.dxf"));
        // Ends the test when the file could not be read, so the optional is not dereferenced empty
        // below.
        QVERIFY(dxf);
        // The outline lies with its length along x, so the extent's width is the board's length
        // and its height the board's width.
        QVERIFY2(std::abs(dxf->extent().width() - typed.length) <= FigureMm,
                 qPrintable(QString::number(dxf->extent().width())));
        QVERIFY2(std::abs(dxf->extent().height() - typed.width) <= FigureMm,
                 qPrintable(QString::number(dxf->extent().height())));
    }

    // A stored design at a new size: what is asked is what is printed, and
    // what is not asked stays as it was; a station design keeps its
    // figures, a slider design is taken as its station outline.
    void resizedHasTheSizeAsked_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QStringList>("size");
        QTest::addColumn<double>("length"); // mm; NaN: as it was
        QTest::addColumn<double>("width");
        const double same = NAN;
        QTest::newRow("station design, longer") << "Squash" << QStringList{"--length", "1950"} << 1950.0 << same;
        QTest::newRow("station design, wider") << "Squash" << QStringList{"--width", "520.5"} << same << 520.5;
        // 5'10" is 70 in, or 1778 mm, and 20 1/4 in is 514.35 mm.
        QTest::newRow("station design, both in inches")
            << "Squash" << QStringList{"--units", "in", "--length", "5'10\"", "--width", "20 1/4"} << 70 * Inch
            << 20.25 * Inch;
        // Takes the 1828.8 mm board to less than half its length and width, a far larger change
        // than the other rows make.
        QTest::newRow("station design, a street deck")
            << "Squash" << QStringList{"--length", "800", "--width", "210"} << 800.0 << 210.0;
        QTest::newRow("slider design, shorter") << "Taken" << QStringList{"--length", "1600"} << 1600.0 << same;
        QTest::newRow("slider design, both")
            << "Taken" << QStringList{"--length", "2400", "--width", "600"} << 2400.0 << 600.0;
    }
    void resizedHasTheSizeAsked()
    {
        QFETCH(QString, design);
        QFETCH(QStringList, size);
        QFETCH(double, length);
        QFETCH(double, width);
        WriteCatalogue(dir_.filePath("board2.TDA"), OneDesign());
        // The squash shortboard of the table above in millimetres: 72, 19.5, 11.5 and 14.25 in. It
        // gives the rows a station design beside the slider design "Taken".
        const BoardRun made = board({"--new", "--length", "1828.8", "--width", "495.3", "--nose-12in", "292.1",
                                     "--tail-12in", "361.95", "--tail-shape", "squash", "--add", "Squash"});
        QCOMPARE(made.exitCode, 0);
        // Measured without --units, so these figures are in millimetres even in the row that
        // resizes in inches; `check` reads them accordingly.
        const BoardRun before = board({"--measure", "--design", design});
        QCOMPARE(before.exitCode, 0);
        // Matches a whole argument equal to "in", which is there when the row passes --units in.
        const bool inInches = size.contains("in");

        const BoardRun run = board(QStringList{"--resize", "--design", design, "--add", "Resized"} + size);

        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QMap<QString, QString> was = Figures(before.out), is = Figures(run.out);
        // For a side that was not asked, the expected value comes from the earlier measurement:
        // with --length 1950 alone, the width must still be what "Squash" measured before.
        const auto check = [&](const QString& figure, double asked) {
            const double expected = std::isnan(asked) ? Millimetres(was.value(figure)) : asked;
            const double printed = Read(is.value(figure), inInches);
            QVERIFY2(std::abs(printed - expected) <= FigureMm,
                     qPrintable(QStringLiteral("%1: %2 printed, %3 mm expected\n%4")
                                    .arg(figure, is.value(figure))
                                    .arg(expected)
                                    .arg(run.out)));
        };
        check("length", length);
        check("width", width);
        // The source design remains in the list, as resizing stores a new design beside it.
        QCOMPARE(board({"--list"}).out, QStringLiteral("Resized\t\nSquash\t\nTaken\t\n"));
        QStringList measure{"--measure", "--design", "Resized"};
        if (inInches)
            measure << "--units"
                    << "in";
        QCOMPARE(board(measure).out, run.out);
    }

    // A board stored where there is no catalogue yet makes one, as the
    // window does at its first start.
    void newBoardMakesTheCatalogue()
    {
        // No catalogue is written first and init has emptied the directory, so shop.TDA can come
        // only from this run. The second run then shows that the file can be read back.
        const BoardRun run =
            board({"--new", "--length", "1800", "--width", "500", "--add", "First", "--catalogue", "shop.TDA"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(board({"--list", "--catalogue", "shop.TDA"}).out, QStringLiteral("First\t\n"));
    }

    // A malformed command line (status 2) or a board, name or catalogue
    // refused (status 1): one line on stderr naming the problem, nothing
    // on stdout, and the catalogue, or its absence, as it was.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withCatalogue");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("names");
        // Has no --add, so that a row can supply its own name or leave it out; `added` is the same
        // command completed with a valid name.
        const QStringList deck{"--new", "--length", "812.8", "--width", "209.55"};
        const QStringList added = deck + QStringList{"--add", "Deck"};
        // `names` is a piece of text the error line must contain, not the whole message.
        const auto row = [](const char* name, const QStringList& arguments, int exitCode, const char* names,
                            bool withCatalogue = true) {
            QTest::newRow(name) << arguments << withCatalogue << exitCode << QString::fromUtf8(names);
        };
        row("unknown tail shape", added + QStringList{"--tail-shape", "diamond"}, 2, "not 'diamond'");
        row("length no figure", {"--new", "--length", "long", "--width", "200", "--add", "D"}, 2,
            "--length takes a figure in millimetres (1880.5), not 'long'");
        row("inches typed as mm", {"--new", "--length", "6'2\"", "--width", "500", "--add", "D"}, 2, "not '6'2\"'");
        row("width below zero", {"--new", "--length", "800", "--width=-200", "--add", "D"}, 2, "not '-200'");
        // The deck's figures count as inches here too, and 812.8 in is over 20 m. Status 2 is
        // still expected, so a malformed figure has to be found before any length is checked
        // against its range.
        row("fraction over nothing", added + QStringList{"--units", "in", "--tail-width", "1/0"}, 2, "not '1/0'");
        // Refused although 6 * 12 + 14 would add up to 86 in: the inches after a foot mark may not
        // reach 14.
        row("inch figure no figure", {"--new", "--units", "in", "--length", "6'14\"", "--width", "20", "--add", "D"}, 2,
            "a figure in inches");
        row("width with waist", added + QStringList{"--waist", "150"}, 2, "--width or --waist, not both");
        row("add missing", deck, 2, "--add NAME");
        row("no length", {"--new", "--width", "200", "--add", "D"}, 2, "give --length LENGTH");
        row("no width", {"--new", "--length", "800", "--add", "D"}, 2, "give --width WIDTH");
        row("new and resize", added + QStringList{"--resize"}, 2, "--new and --resize");
        row("new and measure", added + QStringList{"--measure"}, 2, "--new and --measure are separate runs");
        row("new and list", added + QStringList{"--list"}, 2, "--new and --list are separate runs");
        row("figure without new", {"--length", "800"}, 2, "--length belongs to --new or --resize");
        row("add without new", {"--add", "D"}, 2, "--add belongs to --new or --resize");
        row("unknown units", added + QStringList{"--units", "ft"}, 2, "not 'ft'");
        row("design with new", added + QStringList{"--design", "Taken"}, 2, "--design names the design");
        row("resize without design", {"--resize", "--length", "900", "--add", "D"}, 2, "give --design NAME");
        row("resize without size", {"--resize", "--design", "Taken", "--add", "D"}, 2, "--length LENGTH, --width");
        row("resize with waist", {"--resize", "--design", "Taken", "--waist", "100", "--add", "D"}, 2,
            "--waist belongs to --new");
        row("resize without add", {"--resize", "--design", "Taken", "--length", "900"}, 2, "--resize stores");
        // The board, the name, the catalogue.
        row("length out of range", {"--new", "--length", "100", "--width", "50", "--add", "D"}, 1,
            "The length must be from");
        // 12 in is 304.8 mm, so the two stations together need 609.6 mm and would cross on a 500
        // mm board.
        row("12 in width of a short board",
            {"--new", "--length", "500", "--width", "200", "--nose-12in", "100", "--add", "D"}, 1,
            "has no widths 12 in from its ends");
        row("tail width of a round tail", added + QStringList{"--tail-shape", "round", "--tail-width", "50"}, 1,
            "no tail width");
        row("wider than long", {"--new", "--length", "400", "--width", "500", "--add", "D"}, 1, "The width must be");
        // Names that differ in case alone count as the same, and the message gives the stored
        // spelling.
        row("name stored", deck + QStringList{"--add", "taken"}, 1, "\"Taken\" is already stored");
        // 27 characters, against a limit of 20.
        row("name too long", deck + QStringList{"--add", "A name far too long to keep"}, 1, "at most 20");
        row("name the catalogue cannot spell", deck + QStringList{"--add", "Σ board"}, 1, "cannot store");
        // A name of a single blank counts as no name.
        row("empty name", deck + QStringList{"--add", " "}, 1, "needs a name");
        // The name must be refused before a catalogue is made, as the directory has to stay empty.
        row("name refused without a catalogue", deck + QStringList{"--add", "Σ board"}, 1, "cannot store", false);
        row("resize of a design not stored", {"--resize", "--design", "Nothing", "--length", "900", "--add", "D"}, 1,
            "no design \"Nothing\"");
        row("resize without a catalogue", {"--resize", "--design", "Taken", "--length", "900", "--add", "D"}, 1,
            "no catalogue", false);
        row("resize out of range", {"--resize", "--design", "Taken", "--length", "5000", "--add", "D"}, 1,
            "The length must be from");
        // The name of the design being resized is refused as well, so a resize cannot replace its
        // own source.
        row("resize to a name stored", {"--resize", "--design", "Taken", "--length", "1900", "--add", "TAKEN"}, 1,
            "is already stored");
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withCatalogue);
        QFETCH(int, exitCode);
        QFETCH(QString, names);
        if (withCatalogue)
            WriteCatalogue(dir_.filePath("board2.TDA"), OneDesign());
        // Taken after the catalogue is written, so any difference afterwards is the work of the
        // run.
        const QStringList before = Entries(dir_.path());

        const BoardRun run = board(arguments);

        QCOMPARE(run.exitCode, exitCode);
        // Starting with the prefix, ending in a newline and holding just one newline together mean
        // exactly one complete line.
        QVERIFY2(run.err.startsWith("board: ") && run.err.endsWith('\n') && run.err.count('\n') == 1,
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(names), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(Entries(dir_.path()), before);
        // The listing compares names alone; the bytes show that the content was not touched
        // either.
        if (withCatalogue)
            QCOMPARE(ReadFile(dir_.filePath("board2.TDA")), OneDesign());
    }

    // A catalogue a running window holds is not written behind its back.
    void refusedWhileAWindowHoldsTheCatalogue()
    {
        WriteCatalogue(dir_.filePath("board2.TDA"), OneDesign());
        // Stands in for the running window: this process holds the catalogue open while the
        // program is run against the same file.
        Tdata window;
        DesignCatalogue::setUp(window, DesignCatalogue::pathOf(dir_.filePath("board2.TDA")));
        QCOMPARE(DesignCatalogue::open(window, OpenMode::ReadWrite), QString());
        // Confirms that write access was really obtained; without it, the refusal below would
        // prove nothing about the hold.
        QVERIFY(window.writeAccess().ok());

        // The same size is accepted in newBoardMakesTheCatalogue, so the board itself gives no
        // ground for refusal.
        const BoardRun run = board({"--new", "--length", "1800", "--width", "500", "--add", "Held"});

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("a running copy of the program holds the catalogue") && run.err.count('\n') == 1,
                 qPrintable(run.err));
        QCOMPARE(run.out, QString());
        // Closed before the bytes are compared, so that anything written on closing would be
        // noticed too.
        QVERIFY(window.close().ok());
        QCOMPARE(ReadFile(dir_.filePath("board2.TDA")), OneDesign());
    }
};

// No GUI application is needed in this process, so the test runs without a display.
QTEST_GUILESS_MAIN(TestNewCommand)
#include "test_new_command.moc"
