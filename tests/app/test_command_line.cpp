// The program's command line, run as a script runs it: a process of its
// own in a fresh working directory, with no display to be had (no DISPLAY,
// and the X11 platform asked for).
#include "printing/DxfExport.h"
#include "printing/ExportDrawing.h"
#include "printing/SvgExport.h"
#include "tests/support/CatalogueFile.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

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

    Run board(const QStringList& arguments)
    {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb");
        process.setProcessEnvironment(env);
        process.start(BOARD_PROGRAM, arguments);
        Run run;
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
            run.exitCode = process.exitCode();
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    QByteArray read(const QString& name)
    {
        QFile file(dir_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        for (const QString& entry : Entries(dir_.path()))
            QVERIFY(QFile::remove(dir_.filePath(entry)));
    }

    void helpListsTheOptions()
    {
        const Run run = board({"--help"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QVERIFY2(run.out.contains("--export <FILE>") && run.out.contains("--design <NAME>"), qPrintable(run.out));
        QCOMPARE(Entries(dir_.path()), QStringList());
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
        QCOMPARE(run.err, QString());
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
        QTest::newRow("Qt's own option") << QStringList{"-platform", "xcb"} << none << 2 << "Unknown option 'platform'";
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
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, catalogue);
        QFETCH(int, exitCode);
        QFETCH(QString, names);
        if (!catalogue.isEmpty())
            WriteCatalogue(dir_.filePath("board2.TDA"), catalogue);
        const QStringList before = Entries(dir_.path());

        const Run run = board(arguments);

        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.startsWith("board: ") && run.err.endsWith('\n') && run.err.count('\n') == 1,
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(names), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(Entries(dir_.path()), before);
        if (!catalogue.isEmpty())
            QCOMPARE(read("board2.TDA"), catalogue);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
