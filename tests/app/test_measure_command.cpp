// SPDX-License-Identifier: GPL-3.0-or-later
// `board --measure` and `board --offsets` run as a script runs them, without
// a display: their figures against the same figures taken from the DXF
// export of the same design as ezdxf reads it, and the warning on stderr
// for exactly the outlines that are no board.
#include "commands/BoardRecord.h"
#include "design/StationFigures.h"
#include "tests/design/ShaperBoards.h"
#include "tests/support/BoardProcess.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/DxfOutline.h"
#include "tests/support/FigureReader.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {

// Each check runs the program in one shared temporary directory and reads back its text, CSV or
// DXF output, so the program's own export is mostly the yardstick for its printed figures. The
// directory is emptied and given a new catalogue before each data row, which lets the tests list
// its files exactly. Where a figure has two ends, index 0 is the tail and 1 the nose, and
// positions in the drawing count from the tail. This tolerance, in millimetres, covers both the
// rounding of the printed text and the exported polyline.
constexpr double AgreeMm = 0.2;

// Four designs a shaper may keep: a board, and three outlines that are no
// board or read wrong on the drawing.
QByteArray ShaperCatalogue()
{
    // In the calls here the last two arguments equal the number of records that follow, so a fifth
    // design would mean raising both 4s as well as appending its slot.
    QByteArray file = CatalogueHeader(268, 4, 4);
    file += DesignSlot(QStringLiteral("Shortboard"), Shortboard());
    file += DesignSlot(QStringLiteral("Deck"), DeckWithHooks());
    file += DesignSlot(QStringLiteral("Crossing"), CrossingSides());
    file += DesignSlot(QStringLiteral("Fish"), Shape(120, 60, 250, 60, 30, 20));
    return file;
}

// "--design NAME", or nothing for the default design.
QStringList DesignArguments(const QString& design)
{
    // An empty name must leave the option out altogether; passing `--design` with an empty value
    // would be a different request from asking for the default.
    return design.isEmpty() ? QStringList() : QStringList{"--design", design};
}

// "name: value" lines, in order.
QList<QPair<QString, QString>> Figures(const QString& out)
{
    // The line is cut at its first ": ", so a later one stays in the value. A line without the
    // separator becomes a name with an empty value, which the comparisons of names and counts then
    // catch.
    QList<QPair<QString, QString>> figures;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        figures << qMakePair(line.section(QStringLiteral(": "), 0, 0), line.section(QStringLiteral(": "), 1));
    return figures;
}

// The order matters: the tests use these indices both for the lines printed and for the DXF
// figures, and indices 2 and 3 are the ones that may differ between nose and tail.
const QStringList FigureNames{"length", "width", "width at 12 in", "corner width"};

// A catalogue of one station design made from `figures`, stored as `name`.
QByteArray StationCatalogue(const QString& name, const BoardFigures& figures)
{
    // The outline made from the figures is dereferenced unchecked, so a data row must hold figures
    // from which `FromFigures` yields one. Its stations go into an otherwise default `Sliders`,
    // and the raw bytes of the record follow the header directly.
    BoardRecord record;
    record.SetName(name);
    Sliders design;
    design.Stations = FromFigures(figures).outline->design();
    record.SetPositions(design);
    return CatalogueHeader(BoardRecord::Size, 1, 1) +
           QByteArray(reinterpret_cast<const char*>(record.data()), BoardRecord::Size);
}

} // namespace

// Qt Test needs both types known to the meta-type system before they can be data columns. The
// macro has to stand at global scope, outside the unnamed namespace, and ahead of the `addColumn`
// and `QFETCH` calls.
Q_DECLARE_METATYPE(Sliders)
Q_DECLARE_METATYPE(BoardFigures)

class TestMeasureCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Relative names in the arguments, such as board.dxf or offsets.csv, end up in `dir_`, where
    // the tests then look for them.
    BoardRun board(const QStringList& arguments) { return RunBoard(BOARD_PROGRAM, dir_.path(), arguments); }

    // The design exported by the program and read back.
    std::optional<DxfOutline> exported(const QString& design)
    {
        // This leaves board.dxf behind in `dir_`, so a test that lists the directory must do so
        // before calling this or expect the file. A non-zero exit gives no outline, which callers
        // check before using the result.
        const BoardRun run = board(QStringList{"--export", "board.dxf"} + DesignArguments(design));
        if (run.exitCode != 0)
            return std::nullopt;
        return ReadDxfOutline(dir_.filePath("board.dxf"));
    }

    // The warning of an outline that is no board: one line naming what is
    // wrong, or nothing at all.
    static void checkWarning(const QString& err, const QString& fault)
    {
        // A board must leave stderr wholly empty, not merely free of this warning. A failed check
        // in this helper marks the test as failed but returns just from the helper, so the calling
        // test carries on.
        if (fault.isEmpty()) {
            QCOMPARE(err, QString());
            return;
        }
        // One newline, and that at the end, means exactly one line: a second warning or a missing
        // line end fails too.
        QVERIFY2(err.startsWith("board: warning: Not the shape of a board: ") && err.count('\n') == 1 &&
                     err.endsWith('\n') && err.contains(fault),
                 qPrintable(err));
    }

    static void addDesigns()
    {
        // Two tests share these rows, and each fetches the columns by name, so renaming a column
        // means changing both. Some rows spell the design's case differently from the catalogue
        // ("fish" for "Fish"), so they also need the lookup to ignore case.
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("fault"); // a word of the warning; none for a board
        // Whether the width dips between two wider places: the crossing
        // sides narrow towards the middle.
        QTest::addColumn<bool>("waisted");
        QTest::newRow("default") << ""
                                 << "" << false;
        QTest::newRow("1880 x 496 shortboard") << "Shortboard"
                                               << "" << false;
        QTest::newRow("fish") << "fish"
                              << "" << false;
        QTest::newRow("1000 mm deck with hooks") << "Deck"
                                                 << "hook at the corners" << false;
        QTest::newRow("sides that cross") << "Crossing"
                                          << "crosses" << true;
    }

private slots:
    // Qt Test calls this before every data row, not just once per test function.
    void init()
    {
        // This check has to come first: an invalid temporary directory has an empty path, which
        // `QDir` takes as the current directory, and the next line would then delete that.
        // Removing the directory takes the directory itself too, hence the `mkpath` after it.
        QVERIFY(dir_.isValid());
        QDir(dir_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir_.path()));
        WriteCatalogue(dir_.filePath("board2.TDA"), ShaperCatalogue());
    }

    void measureAgreesWithTheDxf_data() { addDesigns(); }
    void measureAgreesWithTheDxf()
    {
        QFETCH(QString, design);
        QFETCH(QString, fault);
        QFETCH(bool, waisted);
        const BoardRun run = board(QStringList{"--measure"} + DesignArguments(design));
        QCOMPARE(run.exitCode, 0);
        checkWarning(run.err, fault);
        const auto figures = Figures(run.out);
        // The waist is a fifth line, present just for outlines that have one, so the count also
        // fails if a waist is printed for a design without it.
        QCOMPARE(figures.size(), waisted ? 5 : 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(figures[i].first, FigureNames[i]);

        const std::optional<DxfOutline> dxf = exported(design);
        QVERIFY(dxf);
        const auto expected = dxf->figures();
        for (int i = 0; i < 4; ++i) {
            // Length and width are compared for both ends as well, so the loop needs no special
            // case for figures that have a single value.
            for (int end = 0; end < 2; ++end) {
                const double ours = Millimetres(figures[i].second, end);
                QVERIFY2(std::abs(ours - expected[i][end]) <= AgreeMm,
                         qPrintable(QStringLiteral("%1: %2 here, %3 in the DXF")
                                        .arg(figures[i].first, figures[i].second)
                                        .arg(expected[i][end], 0, 'f', 2)));
            }
        }
        if (waisted) {
            QCOMPARE(figures[4].first, QStringLiteral("waist"));
            QVERIFY2(std::abs(Millimetres(figures[4].second) - dxf->waist()) <= AgreeMm,
                     qPrintable(QStringLiteral("waist %1, %2 in the DXF").arg(figures[4].second).arg(dxf->waist())));
        }
        // The catalogue and the export are the sole files, which shows that `--measure` wrote none
        // of its own.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList({"board.dxf", "board2.TDA"}));
    }

    // Inches write the same figures, each to the nearest 1/16", lengths in
    // feet and inches.
    void measureInInches_data() { addDesigns(); }
    void measureInInches()
    {
        QFETCH(QString, design);
        QFETCH(QString, fault);
        QFETCH(bool, waisted);
        // The millimetre run serves as the reference here, so no export is needed. Its units are
        // named outright, which keeps the test independent of the program's default.
        const BoardRun mm = board(QStringList{"--measure", "--units", "mm"} + DesignArguments(design));
        const BoardRun in = board(QStringList{"--measure", "--units", "in"} + DesignArguments(design));
        QCOMPARE(in.exitCode, 0);
        checkWarning(in.err, fault);
        const auto inches = Figures(in.out), millimetres = Figures(mm.out);
        const int lines = waisted ? 5 : 4;
        QCOMPARE(inches.size(), lines);
        QCOMPARE(millimetres.size(), lines);
        // The foot mark is looked for in the length alone; the other figures may be plain inches.
        QVERIFY2(inches[0].second.contains('\''), qPrintable(inches[0].second));
        for (int i = 0; i < lines; ++i) {
            QCOMPARE(inches[i].first, (FigureNames + QStringList{"waist"})[i]);
            // Where a line gives two ends, just the part before " / " is compared; the test of the
            // nose and the waist below covers both ends.
            const QString value = inches[i].second.section(QStringLiteral(" / "), 0, 0);
            // A sixteenth is 1.5875 mm, so rounding to the nearest one moves a figure by at most
            // 0.794 mm, and the limit becomes 0.844 mm. `InchesText` yields millimetres, so both
            // sides are in the same unit.
            const double sixteenth = 25.4 / 16;
            QVERIFY2(std::abs(InchesText(value) - Millimetres(millimetres[i].second)) <= sixteenth / 2 + 0.05,
                     qPrintable(value + " against " + millimetres[i].second));
        }
    }

    // Where the ends differ, --measure names them and gives the nose first,
    // as shapers write "N x W x T", in either units; where the sides bow in
    // it gives the waist, and not otherwise. Each figure against the DXF of
    // the same design, the waist as the narrowest width between the two
    // widest places there.
    void measureGivesTheNoseFirstAndTheWaist_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<bool>("endsDiffer");
        QTest::addColumn<bool>("waisted");
        QTest::newRow("square tail apart") << ShortboardWithSquareTail() << true << false;
        QTest::newRow("inward sides") << InwardSides() << false << true;
        // Starting from the inward sides and replacing just the tail gives a design with both
        // traits, so the waist is also tested where the lines above it name two ends.
        Sliders apart = InwardSides();
        apart.Tail = TailEnd{true, 45, 10, 10, 20};
        QTest::newRow("inward sides, wider tail apart") << apart << true << true;
    }
    void measureGivesTheNoseFirstAndTheWaist()
    {
        QFETCH(Sliders, sliders);
        QFETCH(bool, endsDiffer);
        QFETCH(bool, waisted);
        BoardRecord record;
        record.SetName(QStringLiteral("Design"));
        record.SetPositions(sliders);
        // This replaces the four-design catalogue that `init` wrote, under the same name, so the
        // program finds it without `--catalogue`.
        WriteCatalogue(dir_.filePath("board2.TDA"),
                       CatalogueHeader(268, 1, 1) +
                           QByteArray(reinterpret_cast<const char*>(record.data()), BoardRecord::Size));
        const std::optional<DxfOutline> dxf = exported("Design");
        QVERIFY(dxf);
        const auto expected = dxf->figures();
        const BoardRun mm = board({"--measure", "--design", "Design"});
        const BoardRun in = board({"--measure", "--design", "Design", "--units", "in"});
        QCOMPARE(mm.exitCode, 0);
        QCOMPARE(in.exitCode, 0);
        const auto millimetres = Figures(mm.out), inches = Figures(in.out);
        qInfo("%s", qPrintable(mm.out + in.out));
        // Where the ends agree the loop stops at once, and the form of these two lines is left to
        // the other tests.
        for (int i : {2, 3}) { // the widths 12 in from the ends, the corner widths
            if (!endsDiffer)
                break;
            const QString figure = FigureNames[i];
            // `value(i)` gives an empty pair when the line is missing, so short output fails the
            // comparison instead of indexing past the end of the list.
            QCOMPARE(millimetres.value(i).first, figure);
            QCOMPARE(inches.value(i).first, figure);
            // The pattern fixes the order of the ends: group 1 is the nose and group 2 the tail,
            // the reverse of the 1 and 0 used as indices for the DXF figures.
            const QRegularExpressionMatch ends =
                QRegularExpression(QStringLiteral("^nose (.+) / tail (.+)$")).match(inches.value(i).second);
            QVERIFY2(ends.hasMatch(), qPrintable(inches.value(i).second));
            for (int end : {1, 0}) { // the nose, then the tail
                const double written = Millimetres(millimetres.value(i).second, end);
                QVERIFY2(std::abs(written - expected[i][end]) <= AgreeMm,
                         qPrintable(QStringLiteral("%1: %2, %3 in the DXF")
                                        .arg(figure, millimetres.value(i).second)
                                        .arg(expected[i][end], 0, 'f', 2)));
                const double inch = InchesText(ends.captured(end == 1 ? 1 : 2));
                // Here the inches are held against the DXF and not against the millimetre text, so
                // half a sixteenth (0.794 mm) and the general tolerance add up to 0.994 mm.
                QVERIFY2(std::abs(inch - expected[i][end]) <= 25.4 / 32 + AgreeMm,
                         qPrintable(QStringLiteral("%1: %2").arg(figure, inches.value(i).second)));
            }
        }
        // The waist is searched for by name because its place is not fixed: other lines, such as
        // the wide point, can follow the first four.
        const auto waistLine = std::find_if(millimetres.begin(), millimetres.end(),
                                            [](const auto& figure) { return figure.first == "waist"; });
        const double waist = dxf->waist();
        // A DXF waist of zero stands for none. Both the drawing and the printed text must agree
        // with the data row, and the second comparison also makes sure that `waistLine` is not the
        // end iterator before it is dereferenced below.
        QCOMPARE(waist > 0, waisted);
        QCOMPARE(waistLine != millimetres.end(), waisted);
        if (waisted) {
            qInfo("waist %s, %.2f mm in the DXF", qPrintable(waistLine->second), waist);
            QVERIFY2(std::abs(Millimetres(waistLine->second) - waist) <= AgreeMm, qPrintable(waistLine->second));
        }
    }

    // The shortboard a shaper knows as 6' 2 1/16" by 19 5/8".
    void shortboardInFeetAndInches()
    {
        // The text must match to the character: 6' 2 1/16" is 74.0625 in, or 1881.2 mm, and 19
        // 5/8" is 498.5 mm. A change to `Shortboard()` that shifts either by a sixteenth breaks
        // this test. The lower-case name finds the design stored as "Shortboard".
        const BoardRun run = board({"--measure", "--units", "in", "--design", "shortboard"});
        QCOMPARE(run.exitCode, 0);
        const auto figures = Figures(run.out);
        QCOMPARE(figures.value(0).second, QStringLiteral("6' 2 1/16\""));
        QCOMPARE(figures.value(1).second, QStringLiteral("19 5/8\""));
    }

    // The half-width at every station, read back, against the DXF export's
    // polyline at the same stations.
    void offsetsAgreeWithTheDxf_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("step");
        // The same step in millimetres, which must match the arguments beside it: 3.5 in is 3.5 x
        // 25.4 = 88.9 mm. Rows without step arguments expect the program's default of 25 mm.
        QTest::addColumn<double>("stepMm");
        QTest::addColumn<QString>("unit");
        QTest::newRow("default, every 25 mm") << ""
                                              << "" << QStringList() << 25.0 << "mm";
        QTest::newRow("shortboard, every inch") << "Shortboard"
                                                << "" << QStringList{"--step-in", "1"} << 25.4 << "in";
        QTest::newRow("shortboard, every 3.5 in") << "Shortboard"
                                                  << "" << QStringList{"--step-in", "3.5"} << 88.9 << "in";
        QTest::newRow("fish, every 100 mm") << "Fish"
                                            << "" << QStringList{"--step", "100"} << 100.0 << "mm";
        QTest::newRow("deck, every 12.5 mm") << "deck"
                                             << "hook at the corners" << QStringList{"--step", "12.5"} << 12.5 << "mm";
        QTest::newRow("crossing, every 25 mm") << "Crossing"
                                               << "crosses" << QStringList() << 25.0 << "mm";
    }
    void offsetsAgreeWithTheDxf()
    {
        QFETCH(QString, design);
        QFETCH(QString, fault);
        QFETCH(QStringList, step);
        QFETCH(double, stepMm);
        QFETCH(QString, unit);
        const BoardRun run = board(QStringList{"--offsets", "offsets.csv"} + DesignArguments(design) + step);
        QCOMPARE(run.exitCode, 0);
        checkWarning(run.err, fault);
        QCOMPARE(run.out, QString());
        // The listing comes before the export below, which would add board.dxf to it.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList({"board2.TDA", "offsets.csv"}));
        const QStringList rows = QString::fromUtf8(ReadFile(dir_.filePath("offsets.csv"))).split('\n');
        QCOMPARE(rows.first(), QStringLiteral("station (%1),half-width (%1)").arg(unit));
        QCOMPARE(rows.last(), QString()); // the last row ends its line

        const std::optional<DxfOutline> dxf = exported(design);
        QVERIFY(dxf);
        const double length = dxf->extent().width();
        const double toMm = unit == "in" ? 25.4 : 1;
        // Inches carry two decimals and millimetres one. The patterns leave no room for a minus
        // sign, so a negative half-width fails even for the sides that cross.
        const QRegularExpression number(unit == "in" ? R"(^\d+\.\d\d$)" : R"(^\d+\.\d$)");
        // The rounding of the last digit written, and the polyline's.
        const double agree = AgreeMm + (unit == "in" ? 0.127 : 0);
        // Stations start at 0, and the 0.1 mm keeps a last station that the measured length misses
        // by a hair. With 1880 mm and a step of 25 mm, 1880.1 / 25 gives 75, so 76 stations, the
        // last at 1875 mm. With 999.95 mm and a step of 100 mm there are 11, the last clamped to
        // 999.95 mm.
        const int stations = int(std::floor((length + 0.1) / stepMm)) + 1;
        // The two extra entries are the heading and the empty string after the final line end.
        QCOMPARE(rows.size(), stations + 2);
        for (int k = 0; k < stations; ++k) {
            const QStringList cells = rows[k + 1].split(',');
            QCOMPARE(cells.size(), 2);
            QVERIFY2(number.match(cells[0]).hasMatch() && number.match(cells[1]).hasMatch(), qPrintable(rows[k + 1]));
            QVERIFY2(std::abs(cells[0].toDouble() * toMm - std::min(k * stepMm, length)) <= agree,
                     qPrintable(rows[k + 1]));
            const double dxfHalfWidth = dxf->halfWidthAt(std::min(k * stepMm, length));
            QVERIFY2(std::abs(cells[1].toDouble() * toMm - dxfHalfWidth) <= agree,
                     qPrintable(QStringLiteral("%1: %2 in the DXF").arg(rows[k + 1]).arg(dxfHalfWidth, 0, 'f', 2)));
        }
    }
    // A stored station design measures and exports as it is, not as the
    // nearest slider shape its record also holds: --measure writes the
    // figures typed, the widths at 12 in only from 610 mm on, and the DXF
    // file holds them as ezdxf reads it.
    void storedStationDesignAsItIs_data()
    {
        QTest::addColumn<BoardFigures>("figures");
        BoardFigures deck;
        deck.length = 450;
        deck.width = 150;
        BoardFigures fish;
        fish.length = 66 * 25.4;
        fish.width = 21 * 25.4;
        // A row that sets the nose width must set the tail width too, as the test checks for the
        // first and then dereferences both.
        fish.noseWidth12In = 16 * 25.4;
        fish.tailWidth12In = 15.5 * 25.4;
        fish.tailKind = TailKind::Swallow;
        BoardFigures paddleboard;
        paddleboard.length = 126 * 25.4;
        paddleboard.width = 31 * 25.4;
        QTest::newRow("450 mm deck") << deck;
        QTest::newRow("fish 5'6 x 21, swallow") << fish;
        QTest::newRow("paddleboard 10'6 x 31") << paddleboard;
    }
    void storedStationDesignAsItIs()
    {
        QFETCH(BoardFigures, figures);
        // The catalogue gets its own name beside the board2.TDA from `init`, so both runs must
        // pass `--catalogue` to reach this design.
        WriteCatalogue(dir_.filePath("stations.TDA"), StationCatalogue("Station board", figures));
        const QStringList named{"--design", "Station board", "--catalogue", "stations.TDA"};
        const BoardRun run = board(QStringList{"--measure"} + named);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        auto measured = Figures(run.out);
        // Where the board is widest follows where its two ends differ.
        if (!measured.isEmpty() && measured.last().first == QStringLiteral("wide point"))
            measured.removeLast();
        // The 450 mm deck is too short for the line of widths at 12 in, so it prints three figures
        // and the longer boards four. That is why the corner width is found with `last()` and not
        // by index.
        const bool has12In = figures.length >= ShortestWith12InWidthsMm;
        QCOMPARE(measured.size(), has12In ? 4 : 3);
        QCOMPARE(measured[0].first, QStringLiteral("length"));
        QCOMPARE(measured[1].first, QStringLiteral("width"));
        QCOMPARE(measured.last().first, QStringLiteral("corner width"));
        QVERIFY2(std::abs(Millimetres(measured[0].second) - figures.length) <= 0.1, qPrintable(measured[0].second));
        QVERIFY2(std::abs(Millimetres(measured[1].second) - *figures.width) <= 0.1, qPrintable(measured[1].second));
        // The fish alone sets these widths, 406.4 mm at the nose and 393.7 mm at the tail. For the
        // paddleboard the line must be there, but its values are not checked.
        if (figures.noseWidth12In) {
            QCOMPARE(measured[2].first, QStringLiteral("width at 12 in"));
            QVERIFY2(std::abs(Millimetres(measured[2].second, 1) - *figures.noseWidth12In) <= 0.1 &&
                         std::abs(Millimetres(measured[2].second, 0) - *figures.tailWidth12In) <= 0.1,
                     qPrintable(measured[2].second));
        }

        // `exported` cannot be used here, as it passes no `--catalogue` and would look for the
        // design in board2.TDA.
        QCOMPARE(board(QStringList{"--export", "station.dxf"} + named).exitCode, 0);
        const std::optional<DxfOutline> dxf = ReadDxfOutline(dir_.filePath("station.dxf"));
        QVERIFY(dxf);
        // The board lies along x in the drawing, so the extent's width is the board's length and
        // its height the board's full width.
        const CurveExtent extent = dxf->extent();
        qInfo("ezdxf: length %.2f, width %.2f, at 12 in nose %.2f / tail %.2f mm", extent.width(), extent.height(),
              dxf->widthAt(extent.width() - 304.8), dxf->widthAt(304.8));
        QVERIFY2(std::abs(extent.width() - figures.length) <= 0.1, qPrintable(QString::number(extent.width())));
        QVERIFY2(std::abs(extent.height() - *figures.width) <= 0.1, qPrintable(QString::number(extent.height())));
        if (figures.noseWidth12In) {
            // 304.8 mm is 12 in. For the fish of 1676.4 mm the nose width is thus taken at 1371.6
            // mm from the tail.
            QVERIFY(std::abs(dxf->widthAt(extent.width() - 304.8) - *figures.noseWidth12In) <= 0.1);
            QVERIFY(std::abs(dxf->widthAt(304.8) - *figures.tailWidth12In) <= 0.1);
        }
    }
};

// This main creates no GUI application, so the test itself needs no display either. As the class
// with `Q_OBJECT` is declared in this source file, its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestMeasureCommand)
#include "test_measure_command.moc"
