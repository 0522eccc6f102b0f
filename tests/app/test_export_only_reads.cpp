// SPDX-License-Identifier: GPL-3.0-or-later
// `board --export` as a script, a sync tool or a hostile file meets it: an
// export writes only to a new file or over a regular file that is neither
// the catalogue nor its journal; it only reads the catalogue, leaving a
// leftover journal where it is and reading the designs as its rollback will
// leave them; a FIFO anywhere never keeps it waiting; and a name the
// catalogue cannot spell matches no design. The leftovers are those of
// commands cut short in the in-memory file system, written out.
#include "commands/BoardRecord.h"
#include "printing/ExportDrawing.h"
#include "printing/SvgExport.h"
#include "tests/catalogue/Leftovers.h"
#include "tests/support/BoardProcess.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using leftover::Command;

Q_DECLARE_METATYPE(leftover::Command)

namespace {

// Design `i`: "Board nr i", a shape and a description of its own.
BoardRecord Design(int i)
{
    BoardRecord r;
    r.SetName(QStringLiteral("Board nr %1").arg(i));
    r.SetPositions(Sliders{100 + 10 * i, 20, 150 + i, 600, 10, 30 - i, 5 * i});
    r.SetDescription(0, QStringLiteral("design %1").arg(i));
    return r;
}

testutil::Bytes BytesOf(const BoardRecord& r)
{
    return testutil::Bytes(r.data(), r.data() + BoardRecord::Size);
}

std::map<std::string, testutil::Bytes> Designs(int count)
{
    std::map<std::string, testutil::Bytes> out;
    for (int i = 0; i < count; ++i)
        out[Design(i).Key()] = BytesOf(Design(i));
    return out;
}

QByteArray SvgOf(const BoardRecord& r)
{
    return SvgExport::encode(ExportDrawing(ComputeOutline(ClampedToRanges(r.Positions())), r.Descriptions()));
}

QByteArray ToQt(const testutil::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What lies at a path, not following a link: its kind, and a link's target
// or a file's bytes.
QString Describe(const QString& path)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) != 0)
        return "nothing";
    if (S_ISLNK(st.st_mode))
        return "link to " + QFile::symLinkTarget(path);
    if (S_ISFIFO(st.st_mode))
        return "FIFO";
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? "file " + f.readAll().toHex() : "unreadable";
}

} // namespace

class TestExportOnlyReads : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    BoardRun board(const QStringList& arguments) { return RunBoard(BOARD_PROGRAM, dir_.path(), arguments); }
    QString at(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(at(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    QByteArray read(const QString& name) const
    {
        QFile f(at(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Whatever lies in the directory, and what each entry is.
    QStringList snapshot() const
    {
        QStringList out;
        for (const QString& entry : Entries(dir_.path()))
            out << entry + ": " + Describe(at(entry));
        return out;
    }
    void expectOneLineFailure(const BoardRun& run, const QString& names)
    {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("board: ") && run.err.endsWith('\n') && run.err.count('\n') == 1,
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(names), qPrintable(run.err));
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        for (const QString& entry : Entries(dir_.path())) {
            const QString path = at(entry);
            QFileInfo info(path);
            QVERIFY(info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path));
        }
    }

    // `ln -s board2.TDA o.svg; board --export o.svg` and its kin: refused
    // with status 1 and one line on stderr; the target, the catalogue and
    // everything else left as they were.
    void anExportNeverWritesOverTheCatalogue_data()
    {
        QTest::addColumn<QString>("target"); // how o.svg is made
        QTest::addColumn<bool>("withDesign");
        QTest::addColumn<QString>("names");
        QTest::newRow("a link to the catalogue") << "link board2.TDA" << false << "./board2.TDA";
        QTest::newRow("a link to the catalogue, a design asked for") << "link board2.TDA" << true << "./board2.TDA";
        QTest::newRow("a hard link to the catalogue") << "hard link board2.TDA" << false << "./board2.TDA";
        QTest::newRow("a link to the journal") << "link board2.TDA-journal" << true << "board2.TDA-journal";
        QTest::newRow("a link to a link to the catalogue") << "link link.TDA" << false << "./board2.TDA";
        QTest::newRow("a FIFO") << "fifo" << false << "a FIFO";
        QTest::newRow("a link to a FIFO") << "link pipe" << false << "a FIFO";
        QTest::newRow("a link to a device") << "link device" << false << "a device";
        QTest::newRow("a link to nothing") << "link missing.svg" << false << "a symbolic link to nothing";
    }
    void anExportNeverWritesOverTheCatalogue()
    {
        QFETCH(QString, target);
        QFETCH(bool, withDesign);
        QFETCH(QString, names);
        const leftover::Interrupted cut =
            leftover::interrupted(Command::Put, Designs(3), Design(1).Key(), BytesOf(Design(7)));
        write("board2.TDA", ToQt(cut.catalogue));
        write("board2.TDA-journal", ToQt(cut.journal));
        const QString to = target.section(' ', -1);
        QVERIFY(QFile::link("board2.TDA", at("link.TDA")));
        QCOMPARE(::mkfifo(QFile::encodeName(at("pipe")).constData(), 0600), 0);
        // A device of the test's own, a twin of /dev/null: an export that
        // wrongly wrote through the link would replace this one, not the
        // system's.
        if (to == "device" && ::mknod(QFile::encodeName(at("device")).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("no permission to make a device node here");
        if (target == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(at("o.svg")).constData(), 0600), 0);
        else if (target.startsWith("hard link"))
            QCOMPARE(::link(QFile::encodeName(at(to)).constData(), QFile::encodeName(at("o.svg")).constData()), 0);
        else
            QVERIFY(QFile::link(to, at("o.svg")));
        const QStringList before = snapshot();

        QStringList arguments{"--export", "o.svg"};
        if (withDesign)
            arguments << "--design"
                      << "Board nr 0";
        const BoardRun run = board(arguments);

        expectOneLineFailure(run, "\"o.svg\"");
        QVERIFY2(run.err.contains(names), qPrintable(run.err));
        QCOMPARE(snapshot(), before);
    }

    // A link to a file of the user's own is written through, as before.
    void anExportWritesThroughALinkToAnotherFile()
    {
        write("board2.TDA", ToQt(leftover::catalogueOf(Designs(3))));
        write("drawings.svg", "old drawing");
        QVERIFY(QFile::link("drawings.svg", at("o.svg")));
        const BoardRun run = board({"--export", "o.svg", "--design", "Board nr 2"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(read("drawings.svg"), SvgOf(Design(2)));
        QCOMPARE(QFile::symLinkTarget(at("o.svg")), at("drawings.svg"));
    }

    // A leftover journal: the export reads the designs as its rollback will
    // leave them, and writes nothing but the drawing: the catalogue and the
    // journal stay byte for byte, for the window to roll back.
    void anExportOnlyReads_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("shows"); // the design exported; -1: none
        QTest::newRow("put cut short: the old design") << Command::Put << "Board nr 1" << 1;
        QTest::newRow("add cut short: not there") << Command::Add << "Board nr 3" << -1;
        QTest::newRow("delete cut short: still there") << Command::Delete << "Board nr 1" << 1;
    }
    void anExportOnlyReads()
    {
        QFETCH(Command, command);
        QFETCH(QString, design);
        QFETCH(int, shows);
        const std::string name = design.toStdString();
        const leftover::Interrupted cut = leftover::interrupted(command, Designs(3), name, BytesOf(Design(7)));
        write("board2.TDA", ToQt(cut.catalogue));
        write("board2.TDA-journal", ToQt(cut.journal));
        const QStringList before = snapshot();

        const BoardRun run = board({"--export", "o.svg", "--design", design});

        if (shows < 0) {
            expectOneLineFailure(run, QStringLiteral("There is no design \"%1\"").arg(design));
            QCOMPARE(snapshot(), before);
            return;
        }
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(read("o.svg"), SvgOf(Design(shows)));
        QCOMPARE(snapshot(), QStringList(before) << "o.svg: " + Describe(at("o.svg")));
    }

    // `board --list` reads as an export reads: every design as the rollback
    // of a leftover journal will leave them, one a line, its name, a tab and
    // its first description line; nothing in the directory changes.
    void theListOnlyReads_data()
    {
        QTest::addColumn<int>("cut"); // -1: no journal, else the command cut short
        QTest::addColumn<QStringList>("lines");
        const QStringList three{"Board nr 0\tdesign 0", "Board nr 1\tdesign 1", "Board nr 2\tdesign 2"};
        QTest::newRow("a catalogue") << -1 << three;
        QTest::newRow("add cut short: not listed") << int(Command::Add) << three;
        QTest::newRow("delete cut short: still listed") << int(Command::Delete) << three;
    }
    void theListOnlyReads()
    {
        QFETCH(int, cut);
        QFETCH(QStringList, lines);
        if (cut < 0) {
            write("board2.TDA", ToQt(leftover::catalogueOf(Designs(3))));
        } else {
            const leftover::Interrupted left = leftover::interrupted(
                Command(cut), Designs(3), cut == int(Command::Add) ? "Board nr 3" : "Board nr 1", BytesOf(Design(3)));
            write("board2.TDA", ToQt(left.catalogue));
            write("board2.TDA-journal", ToQt(left.journal));
        }
        const QStringList before = snapshot();

        const BoardRun run = board({"--list"});

        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, lines.join('\n') + '\n');
        QCOMPARE(snapshot(), before);
    }

    void theListOfAnotherCatalogueInNameOrder()
    {
        std::map<std::string, testutil::Bytes> designs;
        for (const char* name : {"Zulu", "alpha", "Mike", "Board nr 10", "Board nr 2"}) {
            BoardRecord r;
            r.SetName(name);
            designs[r.Key()] = BytesOf(r);
        }
        QVERIFY(QDir(dir_.path()).mkdir("shop"));
        write("shop/shop.TDA", ToQt(leftover::catalogueOf(designs)));
        const BoardRun run = board({"--list", "--catalogue", "shop/shop.TDA"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString("alpha\t\nBoard nr 10\t\nBoard nr 2\t\nMike\t\nZulu\t\n"));
        QVERIFY(!QFile::exists(at("board2.TDA")));
    }

    // The same two names are one design or two in every locale: "kim" and
    // "KIM" stored as two designs (under a Turkish locale, whose order held
    // them apart), "Haas" beside "H\u00e5s" (one name in Danish), "Alpha"
    // beside "Al-pha" with a soft hyphen (which collations ignore). Whatever
    // LANG says, --list shows all six in one order, and --measure --design
    // measures the design of the name given, as it does in a catalogue
    // holding that design alone.
    void theSameTwoNamesAreOneOrTwoDesignsInEveryLocale_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("locale"); // what QLocale makes of it
        QTest::newRow("Turkish") << "tr_TR.UTF-8"
                                 << "tr_TR";
        QTest::newRow("Danish") << "da_DK.UTF-8"
                                << "da_DK";
        QTest::newRow("C") << "C.UTF-8"
                           << "C";
    }
    void theSameTwoNamesAreOneOrTwoDesignsInEveryLocale()
    {
        QFETCH(QString, lang);
        QFETCH(QString, locale);
        // The locale meant is the one the program will take from LANG, and
        // its own collation holds these names as the fault needs them.
        QCOMPARE(QLocale(lang.section('.', 0, 0)).name(), locale);
        QCollator theirs{QLocale(lang.section('.', 0, 0))};
        theirs.setCaseSensitivity(Qt::CaseInsensitive);
        if (locale == "tr_TR")
            QVERIFY(theirs.compare("kim", "KIM") != 0);
        if (locale == "da_DK")
            QCOMPARE(theirs.compare(QStringLiteral("H\u00e5s"), "Haas"), 0);
        const QList<QString> names{
            "kim", "KIM", "Haas", QStringLiteral("H\u00e5s"), "Alpha", QStringLiteral("Al\u00adpha")};
        std::vector<testutil::Bytes> records;
        for (int i = 0; i < names.size(); ++i) {
            BoardRecord r = Design(i);
            r.SetName(names[i]);
            records.push_back(BytesOf(r));
        }
        const auto catalogue = [](const std::vector<testutil::Bytes>& held) {
            return ToQt(
                testutil::image(testutil::header(268, 21, 0, int32_t(held.size()), int32_t(held.size()), -1), held));
        };
        const QByteArray oldLang = qgetenv("LANG"), oldAll = qgetenv("LC_ALL");
        qputenv("LANG", lang.toUtf8());
        qunsetenv("LC_ALL");
        qunsetenv("LC_COLLATE");
        const auto restore = qScopeGuard([&] {
            qputenv("LANG", oldLang);
            if (!oldAll.isEmpty())
                qputenv("LC_ALL", oldAll);
        });

        write("board2.TDA", catalogue(records));
        const BoardRun list = board({"--list"});
        QCOMPARE(list.exitCode, 0);
        QCOMPARE(list.out, QStringLiteral("Alpha\tdesign 4\nAl\u00adpha\tdesign 5\nHaas\tdesign 2\nH\u00e5s\tdesign 3\n"
                                          "KIM\tdesign 1\nkim\tdesign 0\n"));
        for (int i = 0; i < names.size(); ++i) {
            write("board2.TDA", catalogue(records));
            const BoardRun measured = board({"--measure", "--design", names[i]});
            write("board2.TDA", catalogue({records[size_t(i)]}));
            const BoardRun alone = board({"--measure", "--design", names[i]});
            QCOMPARE(measured.exitCode, 0);
            QCOMPARE(measured.out, alone.out);
        }
    }

    // A name or description another program stored with a line break, a tab,
    // a backslash or another control character: escaped, one design a line.
    void theListEscapesControlCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "Fish"
                               << "twin fin"
                               << "Fish\ttwin fin";
        QTest::newRow("line break in the name") << "Fish\nTwin"
                                                << ""
                                                << "Fish\\nTwin\t";
        QTest::newRow("tab in the name") << "Fish\tTwin"
                                         << "x"
                                         << "Fish\\tTwin\tx";
        QTest::newRow("backslash") << "C:\\boards"
                                   << "a\\nb"
                                   << "C:\\\\boards\ta\\\\nb";
        QTest::newRow("escape and carriage return") << "Fish"
                                                    << "\x1b[31mred\r"
                                                    << "Fish\t\\x1b[31mred\\x0d";
        QTest::newRow("NUL and DEL") << QString(QChar(0)) + "A\x7f"
                                     << ""
                                     << "\\x00A\\x7f\t";
        QTest::newRow("accents kept") << "Plan\u00e9"
                                      << "caf\u00e9"
                                      << "Plan\u00e9\tcaf\u00e9";
    }
    void theListEscapesControlCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, line);
        BoardRecord r = Design(1);
        r.SetName(name);
        r.SetDescription(0, description);
        BoardRecord after = Design(2);
        after.SetName("zz");
        after.SetDescription(0, "last");
        write("board2.TDA", ToQt(leftover::catalogueOf({{r.Key(), BytesOf(r)}, {after.Key(), BytesOf(after)}})));

        const BoardRun run = board({"--list"});

        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, line + "\nzz\tlast\n");
    }

    void theListOfNoCatalogue()
    {
        const BoardRun run = board({"--list"});
        expectOneLineFailure(run, QStringLiteral("There is no catalogue ./board2.TDA to list."));
        QCOMPARE(run.out, QString());
        QCOMPARE(snapshot(), QStringList());
    }

    // A file the window would make anew, and a journal that belongs to no
    // file here: the export leaves them as they are.
    void anExportLeavesWhatTheWindowWouldMend_data()
    {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<QByteArray>("journal"); // empty: none
        QTest::addColumn<int>("exitCode");
        QTest::newRow("an empty file") << QByteArray() << QByteArray() << 1;
        QTest::newRow("300 zero bytes") << QByteArray(300, '\0') << QByteArray() << 1;
        QTest::newRow("another catalogue's journal")
            << ToQt(leftover::catalogueOf(Designs(3))) << ToQt(leftover::interrupted(Command::Add, 5, 9).journal) << 0;
    }
    void anExportLeavesWhatTheWindowWouldMend()
    {
        QFETCH(QByteArray, catalogue);
        QFETCH(QByteArray, journal);
        QFETCH(int, exitCode);
        write("board2.TDA", catalogue);
        if (!journal.isEmpty())
            write("board2.TDA-journal", journal);
        const QStringList before = snapshot();
        const BoardRun run = board({"--export", "o.svg", "--design", "Board nr 2"});
        QCOMPARE(run.exitCode, exitCode);
        QStringList after = snapshot();
        after.removeAll("o.svg: " + Describe(at("o.svg")));
        QCOMPARE(after, before);
    }

    // A FIFO at the journal's place is never opened: the export reads the
    // catalogue as it is, and the FIFO stays.
    void aFifoAtTheJournalsPlaceNeverHangs()
    {
        write("board2.TDA", ToQt(leftover::catalogueOf(Designs(3))));
        QCOMPARE(::mkfifo(QFile::encodeName(at("board2.TDA-journal")).constData(), 0600), 0);
        const BoardRun run = board({"--export", "o.svg", "--design", "Board nr 2"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(read("o.svg"), SvgOf(Design(2)));
        QCOMPARE(Describe(at("board2.TDA-journal")), QString("FIFO"));
    }

    // A journal that cannot be read (here a link to itself) leaves what the
    // catalogue holds unknown: every command that reads it refuses, in the
    // one sentence that names the journal and the system's reason, status
    // 1, nothing written.
    void aJournalThatCannotBeReadStopsEveryReader_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--export a design") << QStringList{"--export", "o.svg", "--design", "Board nr 2"};
        QTest::newRow("--list") << QStringList{"--list"};
        QTest::newRow("--measure a design") << QStringList{"--measure", "--design", "Board nr 1"};
    }
    void aJournalThatCannotBeReadStopsEveryReader()
    {
        QFETCH(QStringList, arguments);
        write("board2.TDA", ToQt(leftover::catalogueOf(Designs(3))));
        QVERIFY(QFile::link("board2.TDA-journal", at("board2.TDA-journal")));
        const QStringList before = snapshot();

        const BoardRun run = board(arguments);

        // The journal lies beside the file itself, its path resolved.
        const QString journal = QFileInfo(at("board2.TDA")).canonicalFilePath() + "-journal";
        const QString expected = QStringLiteral("board: The catalogue ./board2.TDA was not read: its rollback journal "
                                                "%1 could not be read (%2); start the program once to put the "
                                                "catalogue in order.\n")
                                     .arg(journal, QString::fromLocal8Bit(strerror(ELOOP)));
        QCOMPARE(run.err, expected);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(snapshot(), before);
    }

    // A name with characters the catalogue cannot spell: no design, even
    // beside the one stored with a '?' for each of them.
    void aNameTheCatalogueCannotSpellMatchesNoDesign()
    {
        BoardRecord questionMarks = Design(4);
        questionMarks.SetName(QString::fromUtf8("日本")); // stored as "??"
        QCOMPARE(questionMarks.Name(), QString("??"));
        std::map<std::string, testutil::Bytes> designs = Designs(2);
        designs[questionMarks.Key()] = BytesOf(questionMarks);
        write("board2.TDA", ToQt(leftover::catalogueOf(designs)));
        const QStringList before = snapshot();
        const BoardRun run = board({"--export", "o.svg", "--design", QString::fromUtf8("日本")});
        expectOneLineFailure(run, QString::fromUtf8("There is no design \"日本\" in ./board2.TDA"));
        QCOMPARE(snapshot(), before);
    }
};

QTEST_GUILESS_MAIN(TestExportOnlyReads)
#include "test_export_only_reads.moc"
