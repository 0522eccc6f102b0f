// SPDX-License-Identifier: GPL-3.0-or-later
// Every command that writes to standard output, run as a script runs it
// with its output redirected: to a full disk it ends with status 1 and one
// line on stderr; to a file it ends with status 0 and the file holds what
// an independent reader takes for the output asked for, the same bytes as
// the command writes to a file of its own. Standard output redirected onto
// the catalogue is never written.
#include "tests/design/ShaperBoards.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/DxfOutline.h"
#include "tests/support/ExternalTool.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray TwoDesigns()
{
    QByteArray file = CatalogueHeader(268, 2, 2);
    file += DesignSlot(QStringLiteral("Board nr 0"), Sliders{}, QStringLiteral("the default"));
    file += DesignSlot(QStringLiteral("Board nr 1"), Shortboard(), QStringLiteral("Fish"));
    return file;
}

// How the output is read back.
enum class Reader { Measure, List, Csv, Svg, Dxf, Pdf };

struct Run {
    int exitCode = -1;
    QString err;
};

// The same command with its output to the file `name`, --format left out.
QStringList ToAFile(QStringList arguments, const QString& name)
{
    const qsizetype format = arguments.indexOf("--format");
    if (format >= 0)
        arguments.remove(format, 2);
    arguments[1] = name;
    return arguments;
}

} // namespace

Q_DECLARE_METATYPE(Reader)

class TestStandardOutput : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString at(const QString& name) const { return dir_.filePath(name); }

    // The program without a display, its standard output the file `out`,
    // opened as the shell's ">" (or ">>" with `append`) opens it.
    Run board(const QStringList& arguments, const QString& out, bool append = false)
    {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        process.setProcessEnvironment(env);
        process.setStandardOutputFile(out, append ? QIODevice::Append : QIODevice::Truncate);
        process.start(BOARD_PROGRAM, arguments);
        Run run;
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
            run.exitCode = process.exitCode();
        else
            process.kill();
        process.waitForFinished();
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    // What a file the command wrote itself holds.
    QByteArray twin(const QStringList& arguments, const QString& suffix)
    {
        const QString name = "twin." + suffix;
        const Run run = board(ToAFile(arguments, name), "/dev/null");
        return run.exitCode == 0 ? ReadFile(at(name)) : QByteArray();
    }

    void checkRead(Reader reader, const QStringList& arguments, const QByteArray& out)
    {
        switch (reader) {
        case Reader::Measure: {
            const QList<QByteArray> lines = out.split('\n');
            QCOMPARE(lines.size(), 5); // four figures, the last line ended
            for (const char* name : {"length: ", "width: ", "width at 12 in: ", "corner width: "})
                QVERIFY2(
                    std::any_of(lines.begin(), lines.end(), [name](const QByteArray& l) { return l.startsWith(name); }),
                    name);
            break;
        }
        case Reader::List:
            QCOMPARE(out, QByteArray("Board nr 0\tthe default\nBoard nr 1\tFish\n"));
            break;
        case Reader::Csv:
            QVERIFY(out.startsWith("station (mm),half-width (mm)\n"));
            QCOMPARE(out, twin(arguments, "csv"));
            break;
        case Reader::Svg: {
            const ToolRun png = RunTool(FindTool("rsvg-convert", "librsvg2-bin"), {"-f", "png"}, out);
            QVERIFY2(png.ok && png.out.startsWith("\x89PNG"), png.err.constData());
            QCOMPARE(out, twin(arguments, "svg"));
            break;
        }
        case Reader::Dxf: {
            const std::optional<DxfOutline> read = ReadDxfOutline(at("out"));
            QVERIFY(read.has_value());
            QCOMPARE(out, twin(arguments, "dxf"));
            break;
        }
        case Reader::Pdf: {
            const ToolRun info = RunTool(FindTool("pdfinfo", "poppler-utils"), {at("out")});
            QVERIFY2(info.ok && info.out.contains("Pages:           1"), info.err.constData());
            const QByteArray twinPdf = twin(arguments, "pdf");
            QVERIFY(!twinPdf.isEmpty());
            const ToolRun twinInfo = RunTool(FindTool("pdfinfo", "poppler-utils"), {at("twin.pdf")});
            const auto pageSize = [](const QByteArray& text) {
                return text.mid(text.indexOf("Page size:"),
                                text.indexOf('\n', text.indexOf("Page size:")) - text.indexOf("Page size:"));
            };
            QCOMPARE(pageSize(info.out), pageSize(twinInfo.out));
            QVERIFY(RunTool(FindTool("pdftotext", "poppler-utils"), {at("out"), "-"}).ok);
            break;
        }
        }
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files))
            QVERIFY(QFile::remove(at(name)));
        WriteCatalogue(at("board2.TDA"), TwoDesigns());
    }

    void outputs_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Reader>("reader");
        QTest::newRow("measure") << QStringList{"--measure"} << Reader::Measure;
        QTest::newRow("list") << QStringList{"--list"} << Reader::List;
        QTest::newRow("offsets -") << QStringList{"--offsets", "-"} << Reader::Csv;
        QTest::newRow("offsets /dev/stdout") << QStringList{"--offsets", "/dev/stdout", "--step", "50"} << Reader::Csv;
        QTest::newRow("offsets /proc/self/fd/1")
            << QStringList{"--offsets", "/proc/self/fd/1", "--design", "Board nr 1"} << Reader::Csv;
        QTest::newRow("export - svg") << QStringList{"--export", "-", "--format", "svg"} << Reader::Svg;
        QTest::newRow("export - dxf") << QStringList{"--export", "-", "--format", "dxf", "--design", "Board nr 1"}
                                      << Reader::Dxf;
        QTest::newRow("export - pdf") << QStringList{"--export", "-", "--format", "PDF"} << Reader::Pdf;
    }

    void toAFullDisk_data() { outputs_data(); }
    void toAFullDisk()
    {
        QFETCH(QStringList, arguments);
        const Run run = board(arguments, "/dev/full");
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QString("board: Standard output could not be written: No space left on device.\n"));
    }

    void toAFile_data() { outputs_data(); }
    void toAFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Reader, reader);
        const Run run = board(arguments, at("out"));
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        checkRead(reader, arguments, ReadFile(at("out")));
        QCOMPARE(ReadFile(at("board2.TDA")), TwoDesigns());
    }

    // ">> board2.TDA" leaves the catalogue as it was to append to: nothing
    // is; "> board2.TDA" emptied it before the program ran: nothing to
    // save, and no crash.
    void ontoTheCatalogue_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("append");
        QTest::newRow("offsets, appended") << QStringList{"--offsets", "-"} << true;
        QTest::newRow("export, appended") << QStringList{"--export", "/dev/stdout", "--format", "svg"} << true;
        QTest::newRow("offsets, truncated") << QStringList{"--offsets", "-"} << false;
    }
    void ontoTheCatalogue()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, append);
        const Run run = board(arguments, at("board2.TDA"), append);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("board: Standard output is the design catalogue's own file ./board2.TDA") &&
                     run.err.count('\n') == 1,
                 qPrintable(run.err));
        QCOMPARE(ReadFile(at("board2.TDA")), append ? TwoDesigns() : QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestStandardOutput)
#include "test_standard_output.moc"
