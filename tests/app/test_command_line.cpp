// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line, run as a script runs it: a process of its
// own in a fresh working directory, with no display to be had (no DISPLAY,
// and the X11 platform asked for).
#include "printing/DxfExport.h"
#include "printing/ExportDrawing.h"
#include "printing/SvgExport.h"
#include "tests/support/BoardProcess.h"
#include "tests/support/CatalogueFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Run = BoardRun;

// Two stored designs; the second with every shape slider moved, SideBezier
// beyond its slider's range.
QByteArray TwoDesigns()
{
    QByteArray file = CatalogueHeader(268, 2, 2);
    file += DesignSlot(QStringLiteral("Board nr 0"), Sliders{}, QStringLiteral("the default"));
    file +=
        DesignSlot(QStringLiteral("Board nr 1"), Sliders{900, 40, 200, 600, 20, 30, 10}, QStringLiteral("Fish 6'2\""));
    return file;
}

// Board nr 1's sides run past its ends: every export of it says so, in one
// line on stderr, and goes on.
void CheckHookWarning(const QString& err)
{
    QVERIFY2(err.startsWith("board: warning: Not the shape of a board: ") && err.contains("a hook at the corners") &&
                 err.count('\n') == 1 && err.endsWith('\n'),
             qPrintable(err));
}

// The export of a design as the program makes it in a window.
ExportDrawing Drawing(const Sliders& sliders, const QString& description = {})
{
    return ExportDrawing(ComputeOutline(sliders), {description, {}, {}, {}});
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    Run board(const QStringList& arguments) { return RunBoard(BOARD_PROGRAM, dir_.path(), arguments); }

    QByteArray read(const QString& name)
    {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        for (const QString& entry : Entries(dir_.path())) {
            const QString path = dir_.filePath(entry);
            QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
        }
    }

    void helpListsTheOptions()
    {
        const Run run = board({"--help"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        for (const char* option : {"-h, --help",
                                   "-v, --version",
                                   "--catalogue <FILE>",
                                   "--home",
                                   "--export <FILE>",
                                   "--design <NAME>",
                                   "--measure",
                                   "--units <mm|in>",
                                   "--offsets <FILE>",
                                   "--step <MM>",
                                   "--step-in <INCHES>",
                                   "--new",
                                   "--resize",
                                   "--add <NAME>",
                                   "--length <LENGTH>",
                                   "--width <WIDTH>",
                                   "--waist <WIDTH>",
                                   "--nose-12in <WIDTH>",
                                   "--tail-12in <WIDTH>",
                                   "--wide-point <OFFSET>",
                                   "--tail-shape <SHAPE>",
                                   "--tail-width <WIDTH>"})
            QVERIFY2(run.out.contains(option), qPrintable(option + ("\n" + run.out)));
        QVERIFY2(run.out.contains("Qt's own options"), qPrintable(run.out));
        QCOMPARE(Entries(dir_.path()), QStringList());
    }

    // The version the build was made with, from the CMake project.
    void versionIsTheProjects_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--version") << "--version";
        QTest::newRow("-v") << "-v";
    }
    void versionIsTheProjects()
    {
        QFETCH(QString, option);
        const Run run = board({option});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QStringLiteral("board " BOARD_VERSION "\n"));
    }

    // Qt's own options are the window's: an export takes them and still
    // needs no display, whatever platform they name.
    void exportTakesQtsOptions()
    {
        const Run run = board({"-platform", "xcb", "-style=fusion", "--reverse", "--export", "board.svg"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(read("board.svg"), SvgExport::encode(Drawing(Sliders{})));
    }

    // A stored design from the catalogue --catalogue names, wherever it
    // lies, and not from ./board2.TDA.
    void exportsFromTheCatalogueNamed_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("relative") << "sub/shop.TDA";
        QTest::newRow("uncleaned") << "./sub//../sub/shop.TDA";
        QTest::newRow("absolute") << dir_.filePath("sub/shop.TDA");
        QTest::newRow("in the current directory") << "shop.TDA";
        // A path as the system takes it: a colon or a backslash is part of
        // the file's name.
        QTest::newRow("a colon") << "c:shop.TDA";
        QTest::newRow("a backslash") << "my\\shop.TDA";
    }
    void exportsFromTheCatalogueNamed()
    {
        QFETCH(QString, catalogue);
        QVERIFY(QDir(dir_.path()).mkpath("sub"));
        WriteCatalogue(QDir(dir_.path()).filePath(catalogue), TwoDesigns());
        WriteCatalogue(dir_.filePath("board2.TDA"), CatalogueHeader(268, 0, 0));
        const Run run = board({"--catalogue", catalogue, "--export", "nr1.svg", "--design", "Board nr 1"});
        CheckHookWarning(run.err);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(read("nr1.svg"),
                 SvgExport::encode(Drawing(Sliders{500, 40, 200, 600, 20, 30, 10}, QStringLiteral("Fish 6'2\""))));
    }

    // The default design without a window, and no catalogue made for it.
    void exportsTheDefaultDesign()
    {
        const Run run = board({"--export", "board.svg"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(read("board.svg"), SvgExport::encode(Drawing(Sliders{})));
        QCOMPARE(Entries(dir_.path()), QStringList{"board.svg"});
    }

    // A stored design by its name in any letter case, with its description,
    // each position held to its slider's range as the window would show it;
    // the catalogue is read, not written.
    void exportsAStoredDesign()
    {
        WriteCatalogue(dir_.filePath("board2.TDA"), TwoDesigns());
        const Run run = board({"--export", "nr1.dxf", "--design", "board NR 1"});
        QCOMPARE(run.exitCode, 0);
        CheckHookWarning(run.err);
        QCOMPARE(read("nr1.dxf"),
                 DxfExport::encode(Drawing(Sliders{500, 40, 200, 600, 20, 30, 10}, QStringLiteral("Fish 6'2\""))));
        QCOMPARE(read("board2.TDA"), TwoDesigns());
    }

    // Each refusal and failure: one line on stderr that names the problem,
    // status 2 for a command line refused and 1 for an export that failed,
    // and no file written, made or changed.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("catalogue"); // board2.TDA beforehand; empty: none
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("names");

        const QByteArray none;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << none << 2 << "Unknown option 'bogus'";
        QTest::newRow("one dash") << QStringList{"-bogus"} << none << 2 << "Unknown option 'bogus'";
        QTest::newRow("export without a file") << QStringList{"--export"} << none << 2 << "'--export'";
        QTest::newRow("stray argument") << QStringList{"--export", "a.svg", "b.svg"} << none << 2
                                        << "Unexpected argument 'b.svg'";
        QTest::newRow("design without export")
            << QStringList{"--design", "Board nr 1"} << TwoDesigns() << 2 << "--export FILE";
        QTest::newRow("unknown format") << QStringList{"--export", "a.png"} << none << 1 << "\"a.png\"";
        QTest::newRow("unwritable place")
            << QStringList{"--export", "missing/a.pdf"} << none << 1 << "\"missing/a.pdf\": No such file or directory";
        QTest::newRow("missing design") << QStringList{"--export", "a.svg", "--design", "Board nr 9"} << TwoDesigns()
                                        << 1 << "no design \"Board nr 9\" in ./board2.TDA";
        QTest::newRow("name longer than a record holds")
            << QStringList{"--export", "a.svg", "--design", "Board nr 1 and then some"} << TwoDesigns() << 1
            << "no design \"Board nr 1 and then some\"";
        QTest::newRow("no catalogue") << QStringList{"--export", "a.svg", "--design", "Board nr 1"} << none << 1
                                      << "no catalogue ./board2.TDA";
        QTest::newRow("catalogue that is none")
            << QStringList{"--export", "a.svg", "--design", "Board nr 1"} << QByteArray("shopping list\n") << 1
            << "./board2.TDA was not read: it is not a catalogue file";
        // The true figures and the offsets table.
        QTest::newRow("units without measure") << QStringList{"--units", "in"} << none << 2 << "with --measure";
        QTest::newRow("unknown units") << QStringList{"--measure", "--units", "ft"} << none << 2 << "not 'ft'";
        QTest::newRow("step without offsets") << QStringList{"--step", "10"} << none << 2 << "--offsets FILE";
        QTest::newRow("two steps") << QStringList{"--offsets", "a.csv", "--step", "10", "--step-in", "1"} << none << 2
                                   << "--step MM or --step-in INCHES";
        QTest::newRow("step of nothing") << QStringList{"--offsets", "a.csv", "--step", "0"} << none << 2
                                         << "--step takes a step from 1 mm to 10 m, not '0'";
        QTest::newRow("step in no number") << QStringList{"--offsets", "a.csv", "--step-in", "one"} << none << 2
                                           << "--step-in takes a step from 1 mm to 10 m, not 'one'";
        QTest::newRow("step below a millimetre")
            << QStringList{"--offsets", "a.csv", "--step-in", "0.03"} << none << 2 << "not '0.03'";
        QTest::newRow("export and measure")
            << QStringList{"--export", "a.svg", "--measure"} << none << 2 << "give one of them";
        QTest::newRow("offsets over the catalogue")
            << QStringList{"--offsets", "board2.TDA"} << TwoDesigns() << 1 << "design catalogue's own file";
        QTest::newRow("offsets of a missing design") << QStringList{"--offsets", "a.csv", "--design", "Board nr 9"}
                                                     << TwoDesigns() << 1 << "no design \"Board nr 9\"";
        QTest::newRow("measure of a missing design")
            << QStringList{"--measure", "--design", "Board nr 9"} << TwoDesigns() << 1 << "no design \"Board nr 9\"";
        // The format of an export to standard output, which has no ending.
        QTest::newRow("standard output without a format")
            << QStringList{"--export", "-"} << none << 2 << "give --format svg, dxf or pdf with --export -";
        QTest::newRow("format against the ending")
            << QStringList{"--export", "a.svg", "--format", "pdf"} << none << 2 << "--format pdf and the ending";
        QTest::newRow("unknown format named")
            << QStringList{"--export", "-", "--format", "png"} << none << 2 << "not 'png'";
        QTest::newRow("format without export")
            << QStringList{"--offsets", "-", "--format", "svg"} << none << 2 << "use it with --export FILE";
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, catalogue);
        QFETCH(int, exitCode);
        QFETCH(QString, names);
        expectFailure("board2.TDA", catalogue, arguments, exitCode, names);
    }

    // --catalogue refused, and a catalogue it names that cannot be read:
    // the same one line and status. `file` holds `catalogue` beforehand.
    void catalogueFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("names");

        const QStringList exportNr1{"--export", "a.svg", "--design", "Board nr 1", "--catalogue"};
        QTest::newRow("no file") << QStringList{"--catalogue"} << "" << QByteArray() << 2 << "'--catalogue'";
        QTest::newRow("lower-case ending") << QStringList{"--catalogue", "shop.tda"} << "shop.tda" << TwoDesigns() << 2
                                           << "\"shop.tda\" names no catalogue";
        QTest::newRow("no ending") << exportNr1 + QStringList{"shop"} << "shop" << TwoDesigns() << 2
                                   << "ends in .TDA, in capitals";
        QTest::newRow("a directory's name")
            << QStringList{"--catalogue", "sub/"} << "" << QByteArray() << 2 << "\"sub/\" names no catalogue";
        QTest::newRow("missing directory") << exportNr1 + QStringList{"missing/shop.TDA"} << "" << QByteArray() << 1
                                           << "no catalogue missing/shop.TDA";
        QTest::newRow("not a catalogue") << exportNr1 + QStringList{"notes.TDA"} << "notes.TDA"
                                         << QByteArray("shopping list\n") << 1
                                         << "./notes.TDA was not read: it is not a catalogue file";
    }
    void catalogueFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QByteArray, catalogue);
        QFETCH(int, exitCode);
        QFETCH(QString, names);
        expectFailure(file, catalogue, arguments, exitCode, names);
    }

private:
    // Each refusal and failure: one line on stderr that names the problem,
    // the status, and no file written, made or changed.
    void expectFailure(const QString& file, const QByteArray& catalogue, const QStringList& arguments, int exitCode,
                       const QString& names)
    {
        if (!catalogue.isEmpty())
            WriteCatalogue(dir_.filePath(file), catalogue);
        const QStringList before = Entries(dir_.path());

        const Run run = board(arguments);

        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.startsWith("board: ") && run.err.endsWith('\n') && run.err.count('\n') == 1,
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(names), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(Entries(dir_.path()), before);
        if (!catalogue.isEmpty())
            QCOMPARE(read(file), catalogue);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
