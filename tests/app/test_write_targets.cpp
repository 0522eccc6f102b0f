// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the program writes, through every shape of link a script or a
// sync tool leaves: the file checked is the file written. A link that leads
// to the catalogue, in any number of steps, is refused; a link to nothing
// is refused; a link that leads elsewhere is written through, to the file
// the kernel finds at its end, never to the one its text names once ".."
// is taken as text.
#include "commands/DesignCatalogue.h"
#include "platform/KeptSettings.h"
#include "platform/QtPrinter.h"
#include "platform/UserError.h"
#include "tests/support/BoardProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QByteArray CatalogueBytes = "the catalogue's own bytes";
const QByteArray OtherBytes = "another board2.TDA of the user's";

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// What each writer's file begins with, to tell it from the bytes it replaced.
QByteArray MarkOf(const QString& writer)
{
    if (writer.endsWith("svg"))
        return "<?xml";
    if (writer.endsWith("dxf"))
        return "0\nSECTION";
    if (writer.endsWith("csv"))
        return "station";
    if (writer.endsWith("conf"))
        return "[measurements]";
    return "%PDF";
}

} // namespace

class TestWriteTargets : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString at(const QString& name) const { return dir_->filePath(name); }

    // The writer named, to `out` in the directory: the built program for the
    // command line, the printer itself for "print to PDF", the kept settings
    // for "settings". The failure, if
    // any; empty when it wrote.
    QString runWriter(const QString& writer, const QString& out)
    {
        if (writer.startsWith("print to PDF")) {
            QtPrinter printer;
            printer.SetKeptFiles(DesignCatalogue::files(at("board2.TDA").toStdString()));
            printer.SetOutputFileName(at(out));
            try {
                printer.BeginDoc();
                printer.EndDoc();
            } catch (const UserError& error) {
                return QString::fromStdString(error.what());
            }
            return {};
        }
        if (writer.startsWith("settings")) {
            KeptSettings kept(at(out), DesignCatalogue::files(at("board2.TDA").toStdString()));
            kept.settings().setValue("measurements/units", "in");
            return kept.store();
        }
        const QString option = writer.section(' ', 0, 0);
        const BoardRun run = RunBoard(BOARD_PROGRAM, dir_->path(), {option, out});
        if (run.exitCode == 0)
            return {};
        return run.err.isEmpty() ? QStringLiteral("exit %1").arg(run.exitCode) : run.err;
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // The catalogue here; elsewhere a file of the same name and a folder
        // inside it, which the link "sub" leads to.
        Write(at("board2.TDA"), CatalogueBytes);
        QVERIFY(QDir(dir_->path()).mkpath("elsewhere/deep"));
        Write(at("elsewhere/board2.TDA"), OtherBytes);
        QVERIFY(QFile::link(at("elsewhere/deep"), at("sub")));
    }

    // Each link shape against each writer. `written` is the file the output
    // must land in, relative to the directory; empty: refused, and nothing
    // anywhere changed.
    void theFileCheckedIsTheFileWritten_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("reason");
        struct Shape {
            const char* name;
            const char* written;
            const char* reason;
        };
        const Shape shapes[] = {
            {"a link to the catalogue", "", "design catalogue's own file"},
            {"a link into a linked folder, then ..", "elsewhere/board2.TDA", ""},
            {"a chain of links to the catalogue", "", "design catalogue's own file"},
            {"a link to nothing", "", "symbolic link to nothing"},
            {"a hard link to the catalogue", "", "design catalogue's own file"},
        };
        const char* writers[] = {"--export out.svg",  "--export out.dxf",     "--export out.pdf",
                                 "--offsets out.csv", "print to PDF out.pdf", "settings out.conf"};
        for (const char* writer : writers)
            for (const Shape& shape : shapes)
                QTest::addRow("%s, %s", writer, shape.name) << writer << shape.name << shape.written << shape.reason;
    }
    void theFileCheckedIsTheFileWritten()
    {
        QFETCH(QString, writer);
        QFETCH(QString, shape);
        QFETCH(QString, written);
        QFETCH(QString, reason);
        const QString out = writer.section(' ', -1);
        if (shape == "a link to the catalogue") {
            QVERIFY(QFile::link("board2.TDA", at(out)));
        } else if (shape.startsWith("a link into a linked folder")) {
            // The kernel: sub/.. is the folder "elsewhere"; as text, "." here.
            QVERIFY(QFile::link("sub/../board2.TDA", at(out)));
        } else if (shape.startsWith("a chain")) {
            QVERIFY(QFile::link("board2.TDA", at("first")));
            QVERIFY(QFile::link("first", at("second")));
            QVERIFY(QFile::link("second", at(out)));
        } else if (shape == "a link to nothing") {
            QVERIFY(QFile::link("missing/board.out", at(out)));
        } else {
            QCOMPARE(::link(QFile::encodeName(at("board2.TDA")).constData(), QFile::encodeName(at(out)).constData()),
                     0);
        }
        const QString linkTarget = QFile::symLinkTarget(at(out));

        const QString failure = runWriter(writer, out);

        QCOMPARE(Read(at("board2.TDA")), CatalogueBytes);
        QCOMPARE(QFile::symLinkTarget(at(out)), linkTarget);
        QVERIFY(!QFile::exists(at("missing")));
        if (written.isEmpty()) {
            QVERIFY2(failure.contains(reason), qPrintable(failure));
            QCOMPARE(Read(at("elsewhere/board2.TDA")), OtherBytes);
        } else {
            QCOMPARE(failure, QString());
            QVERIFY2(Read(at(written)).startsWith(MarkOf(writer)) || Read(at(written)).contains(MarkOf(writer)),
                     Read(at(written)).left(40).constData());
        }
    }

    // The journal's place while no journal is there: a file written there
    // would be taken for the catalogue's journal.
    void noFileAtTheJournalsPlace()
    {
        const BoardRun run = RunBoard(BOARD_PROGRAM, dir_->path(), {"--offsets", "board2.TDA-journal"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("design catalogue's own file"), qPrintable(run.err));
        QVERIFY(!QFile::exists(at("board2.TDA-journal")));
    }
};

QTEST_MAIN(TestWriteTargets)
#include "test_write_targets.moc"
