// SPDX-License-Identifier: GPL-3.0-or-later
// `board --measure` and `board --offsets` run as a script runs them, without
// a display: their figures against the same figures taken from the DXF
// export of the same design as ezdxf reads it, and the warning on stderr
// for exactly the outlines that are no board.
#include "tests/design/ShaperBoards.h"
#include "tests/support/BoardProcess.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/DxfOutline.h"
#include "tests/support/FigureReader.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

constexpr double AgreeMm = 0.2;

// Four designs a shaper may keep: a board, and three outlines that are no
// board or read wrong on the drawing.
QByteArray ShaperCatalogue()
{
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
    return design.isEmpty() ? QStringList() : QStringList{"--design", design};
}

// "name: value" lines, in order.
QList<QPair<QString, QString>> Figures(const QString& out)
{
    QList<QPair<QString, QString>> figures;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        figures << qMakePair(line.section(QStringLiteral(": "), 0, 0), line.section(QStringLiteral(": "), 1));
    return figures;
}

const QStringList FigureNames{"length", "width", "width at 12 in", "corner width"};

} // namespace

class TestMeasureCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    BoardRun board(const QStringList& arguments) { return RunBoard(BOARD_PROGRAM, dir_.path(), arguments); }

    // The design exported by the program and read back.
    std::optional<DxfOutline> exported(const QString& design)
    {
        const BoardRun run = board(QStringList{"--export", "board.dxf"} + DesignArguments(design));
        if (run.exitCode != 0)
            return std::nullopt;
        return ReadDxfOutline(dir_.filePath("board.dxf"));
    }

    // The warning of an outline that is no board: one line naming what is
    // wrong, or nothing at all.
    static void checkWarning(const QString& err, const QString& fault)
    {
        if (fault.isEmpty()) {
            QCOMPARE(err, QString());
            return;
        }
        QVERIFY2(err.startsWith("board: warning: Not the shape of a board: ") && err.count('\n') == 1 &&
                     err.endsWith('\n') && err.contains(fault),
                 qPrintable(err));
    }

    static void addDesigns()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("fault"); // a word of the warning; none for a board
        QTest::newRow("default") << ""
                                 << "";
        QTest::newRow("1880 x 496 shortboard") << "Shortboard"
                                               << "";
        QTest::newRow("fish") << "fish"
                              << "";
        QTest::newRow("1000 mm deck with hooks") << "Deck"
                                                 << "hook at the corners";
        QTest::newRow("sides that cross") << "Crossing"
                                          << "crosses";
    }

private slots:
    void init()
    {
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
        const BoardRun run = board(QStringList{"--measure"} + DesignArguments(design));
        QCOMPARE(run.exitCode, 0);
        checkWarning(run.err, fault);
        const auto figures = Figures(run.out);
        QCOMPARE(figures.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(figures[i].first, FigureNames[i]);

        const std::optional<DxfOutline> dxf = exported(design);
        QVERIFY(dxf);
        const auto expected = dxf->figures();
        for (int i = 0; i < 4; ++i) {
            for (int end = 0; end < 2; ++end) {
                const double ours = Millimetres(figures[i].second, end);
                QVERIFY2(std::abs(ours - expected[i][end]) <= AgreeMm,
                         qPrintable(QStringLiteral("%1: %2 here, %3 in the DXF")
                                        .arg(figures[i].first, figures[i].second)
                                        .arg(expected[i][end], 0, 'f', 2)));
            }
        }
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList({"board.dxf", "board2.TDA"}));
    }

    // Inches write the same figures, each to the nearest 1/16", lengths in
    // feet and inches.
    void measureInInches_data() { addDesigns(); }
    void measureInInches()
    {
        QFETCH(QString, design);
        QFETCH(QString, fault);
        const BoardRun mm = board(QStringList{"--measure", "--units", "mm"} + DesignArguments(design));
        const BoardRun in = board(QStringList{"--measure", "--units", "in"} + DesignArguments(design));
        QCOMPARE(in.exitCode, 0);
        checkWarning(in.err, fault);
        const auto inches = Figures(in.out), millimetres = Figures(mm.out);
        QCOMPARE(inches.size(), 4);
        QCOMPARE(millimetres.size(), 4);
        QVERIFY2(inches[0].second.contains('\''), qPrintable(inches[0].second));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(inches[i].first, FigureNames[i]);
            const QString value = inches[i].second.section(QStringLiteral(" / "), 0, 0);
            const double sixteenth = 25.4 / 16;
            QVERIFY2(std::abs(InchesText(value) - Millimetres(millimetres[i].second)) <= sixteenth / 2 + 0.05,
                     qPrintable(value + " against " + millimetres[i].second));
        }
    }

    // The shortboard a shaper knows as 6' 2 1/16" by 19 5/8".
    void shortboardInFeetAndInches()
    {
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
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList({"board2.TDA", "offsets.csv"}));
        const QStringList rows = QString::fromUtf8(ReadFile(dir_.filePath("offsets.csv"))).split('\n');
        QCOMPARE(rows.first(), QStringLiteral("station (%1),half-width (%1)").arg(unit));
        QCOMPARE(rows.last(), QString()); // the last row ends its line

        const std::optional<DxfOutline> dxf = exported(design);
        QVERIFY(dxf);
        const double length = dxf->extent().width();
        const double toMm = unit == "in" ? 25.4 : 1;
        const QRegularExpression number(unit == "in" ? R"(^\d+\.\d\d$)" : R"(^\d+\.\d$)");
        // The rounding of the last digit written, and the polyline's.
        const double agree = AgreeMm + (unit == "in" ? 0.127 : 0);
        const int stations = int(std::floor((length + 0.1) / stepMm)) + 1;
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
};

QTEST_GUILESS_MAIN(TestMeasureCommand)
#include "test_measure_command.moc"
