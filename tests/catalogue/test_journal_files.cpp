// SPDX-License-Identifier: GPL-3.0-or-later
// The journal and the catalogue's identity on real files: a FIFO at the
// journal's or the catalogue's place, a catalogue reached through a
// symbolic link, a file renamed over the catalogue, a name to set aside
// that is taken, and a leftover journal on a read-only file system. The
// leftovers are those of commands cut short in the in-memory file system,
// written out.
#include "catalogue/Tdata.h"
#include "tests/catalogue/Leftovers.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testutil;
using leftover::Command;
using leftover::held;

namespace {

// SIGALRM ends a child that waits where it must not, long after any Open of
// these small files would have returned.
constexpr unsigned kGuardSeconds = 60;

void writeBytes(const QString& path, const Bytes& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
}

Bytes readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return Bytes(b.begin(), b.end());
}

// Runs `body` in a child process, which SIGALRM ends should it wait;
// returns its exit status, or 128 and the signal that ended it.
template <class Body>
int inGuardedChild(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(kGuardSeconds);
        _exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Tdata* opened(Tdata& t, bool readOnly)
{
    setUp(t);
    return t.open(readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite).ok() ? &t : nullptr;
}

} // namespace

class TestJournalFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkingDirectory> workingDirectory_;

private slots:
    void init() { workingDirectory_ = std::make_unique<WorkingDirectory>(); }
    void cleanup() { workingDirectory_.reset(); }

    // A FIFO at the journal's place would keep a reader waiting for a
    // writer: it is never opened. The window sets it aside; an export
    // leaves it.
    void aFifoAtTheJournalsPlaceNeverHangs_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("window") << false;
        QTest::newRow("export") << true;
    }
    void aFifoAtTheJournalsPlaceNeverHangs()
    {
        QFETCH(bool, readOnly);
        const std::map<std::string, Bytes> stored = leftover::designs(3, 1);
        writeBytes("board2.TDA", leftover::catalogueOf(stored));
        QCOMPARE(::mkfifo("board2.TDA-journal", 0600), 0);
        const int status = inGuardedChild([&] {
            Tdata t;
            if (!opened(t, readOnly))
                return 2;
            if (held(t) != stored || t.journalReport().found != catalogue::JournalFinding::NotAFile)
                return 3;
            return 0;
        });
        QCOMPARE(status, 0);
        QFileInfo left("board2.TDA-journal"), aside("board2.TDA-journal.not-a-file");
        QCOMPARE(left.exists(), readOnly);
        QCOMPARE(aside.exists(), !readOnly);
        struct stat st {};
        QCOMPARE(::stat(readOnly ? "board2.TDA-journal" : "board2.TDA-journal.not-a-file", &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    }

    // A FIFO where the catalogue should be: refused as no catalogue,
    // without waiting, and left as it is.
    void aFifoAtTheCataloguesPlaceNeverHangs_data() { aFifoAtTheJournalsPlaceNeverHangs_data(); }
    void aFifoAtTheCataloguesPlaceNeverHangs()
    {
        QFETCH(bool, readOnly);
        QCOMPARE(::mkfifo("board2.TDA", 0600), 0);
        const int status = inGuardedChild([&] {
            Tdata t;
            setUp(t);
            return t.open(readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite).status == TdataResult::NotACatalogue ? 0
                                                                                                                    : 2;
        });
        QCOMPARE(status, 0);
        struct stat st {};
        QCOMPARE(::stat("board2.TDA", &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        QVERIFY(!QFileInfo::exists("board2.TDA-journal"));
    }

    // One file, one journal: through a link to the file, the journal's
    // place is beside the file itself, where a leftover is found and
    // rolled back; one beside the link (where the version before this one
    // left it) is not applied while the file's own is there.
    void theJournalLiesBesideTheRealFile()
    {
        QVERIFY(QDir().mkdir("real") && QDir().mkdir("link"));
        QVERIFY(QFile::link("../real/board2.TDA", "link/board2.TDA"));
        const leftover::Interrupted cut = leftover::interrupted(Command::Put, 3, 1);
        writeBytes("real/board2.TDA", cut.catalogue);
        const QString real = QFileInfo("real").canonicalFilePath() + "/board2.TDA-journal";
        QCOMPARE(QString::fromStdString(
                     catalogue::RollbackJournal::pathFor(catalogue::FileSystem::posix(), "link/board2.TDA")),
                 real);

        writeBytes("link/board2.TDA-journal", leftover::asVersion1(leftover::interrupted(Command::Add, 3, 1).journal));
        writeBytes("real/board2.TDA-journal", cut.journal);
        Tdata t;
        setUp(t);
        t.setFilename("link\\board2");
        QVERIFY(t.Open());
        QCOMPARE(t.journalReport().action, JournalReport::RolledBack);
        QCOMPARE(held(t), cut.stored);
        QCOMPARE(readBytes("real/board2.TDA"), cut.before);
        QVERIFY(!QFileInfo::exists("real/board2.TDA-journal"));
        QVERIFY(QFileInfo::exists("link/board2.TDA-journal"));
    }

    // A command of the version before this one, cut short through a link,
    // left its journal beside the link: rolled back from there.
    void aVersion1JournalBesideALinkIsRolledBack()
    {
        QVERIFY(QDir().mkdir("real") && QDir().mkdir("link"));
        QVERIFY(QFile::link("../real/board2.TDA", "link/board2.TDA"));
        const leftover::Interrupted cut = leftover::interrupted(Command::Delete, 3, 1);
        writeBytes("real/board2.TDA", cut.catalogue);
        writeBytes("link/board2.TDA-journal", leftover::asVersion1(cut.journal));
        Tdata t;
        setUp(t);
        t.setFilename("link\\board2");
        QVERIFY(t.Open());
        QCOMPARE(t.journalReport().action, JournalReport::RolledBack);
        QCOMPARE(held(t), cut.stored);
        QCOMPARE(readBytes("real/board2.TDA"), cut.before);
        QVERIFY(!QFileInfo::exists("link/board2.TDA-journal"));
    }

    // A second name of the catalogue in another folder (a hard link): only
    // browsed through either name, nothing written, until it is gone.
    void aCatalogueWithASecondNameIsOnlyBrowsed()
    {
        QVERIFY(QDir().mkdir("real") && QDir().mkdir("other"));
        const Bytes three = leftover::catalogueOf(leftover::designs(3, 1));
        writeBytes("real/board2.TDA", three);
        QCOMPARE(::link("real/board2.TDA", "other/board2.TDA"), 0);
        for (const char* name : {"real\\board2", "other\\board2"}) {
            Tdata t;
            setUp(t);
            t.setFilename(name);
            QVERIFY(t.Open());
            QCOMPARE(held(t), leftover::designs(3, 1));
            QCOMPARE(t.writeAccess().status, TdataResult::SecondName);
            QCOMPARE(t.insert(record("Board nr 3", 3).data()).status, TdataResult::SecondName);
        }
        QCOMPARE(readBytes("real/board2.TDA"), three);
        QVERIFY(!QFileInfo::exists("real/board2.TDA-journal") && !QFileInfo::exists("other/board2.TDA-journal"));
        QVERIFY(QFile::remove("other/board2.TDA"));
        Tdata t;
        setUp(t);
        t.setFilename("real\\board2");
        QVERIFY(t.Open());
        QVERIFY(t.Add(record("Board nr 3", 3).data()) >= 0);
    }

    // Another file renamed over the catalogue while a copy holds it: that
    // copy's stores are refused, and the copy started next may store.
    void aReplacedCatalogueTakesNoStores()
    {
        const Bytes first = leftover::catalogueOf(leftover::designs(3, 1));
        const std::map<std::string, Bytes> restored = leftover::designs(5, 7);
        writeBytes("board2.TDA", first);
        Tdata holder;
        setUp(holder);
        QVERIFY(holder.Open());
        writeBytes("restored.TDA", leftover::catalogueOf(restored));
        QCOMPARE(::rename("restored.TDA", "board2.TDA"), 0);

        QCOMPARE(holder.insert(record("Board nr 3", 3).data()).status, TdataResult::Replaced);
        QVERIFY(!QFileInfo::exists("board2.TDA-journal"));
        Tdata next;
        setUp(next);
        QVERIFY(next.Open());
        QVERIFY(next.writeAccess().ok());
        QCOMPARE(held(next), restored);
        QCOMPARE(holder.remove(0).status, TdataResult::Replaced);
        QCOMPARE(held(next), restored);
    }

    // A journal set aside where an earlier one already lies: the earlier
    // one is kept, the new one takes the next name.
    void aJournalSetAsideKeepsTheOneBeforeIt()
    {
        const Bytes catalogue = leftover::catalogueOf(leftover::designs(10, 50));
        const Bytes earlier = leftover::interrupted(Command::Add, 3, 1).journal;
        const Bytes later = leftover::interrupted(Command::Put, 3, 2).journal;
        writeBytes("board2.TDA", catalogue);
        writeBytes("board2.TDA-journal.not-for-this-catalogue", earlier);
        writeBytes("board2.TDA-journal", later);
        Tdata t;
        setUp(t);
        QVERIFY(t.Open());
        QCOMPARE(t.journalReport().action, JournalReport::SetAside);
        QCOMPARE(readBytes("board2.TDA-journal.not-for-this-catalogue"), earlier);
        QCOMPARE(readBytes("board2.TDA-journal.not-for-this-catalogue-2"), later);
        QCOMPARE(QString::fromStdString(t.journalReport().asidePath),
                 QFileInfo(".").canonicalFilePath() + "/board2.TDA-journal.not-for-this-catalogue-2");
        QCOMPARE(readBytes("board2.TDA"), catalogue);
    }

    // A leftover journal on a file system mounted read-only: the catalogue
    // is browsed, its designs as the rollback will leave them.
    void aLeftoverJournalOnAReadOnlyFileSystemIsBrowsed()
    {
        const leftover::Interrupted cut = leftover::interrupted(Command::Put, 3, 1);
        const int status = inSmallFileSystem("size=64k", [&](const QByteArray& where) {
            QFile f("board2.TDA"), j("board2.TDA-journal");
            if (!f.open(QIODevice::WriteOnly) || !j.open(QIODevice::WriteOnly))
                return 2;
            f.write(reinterpret_cast<const char*>(cut.catalogue.data()), qint64(cut.catalogue.size()));
            j.write(reinterpret_cast<const char*>(cut.journal.data()), qint64(cut.journal.size()));
            f.close();
            j.close();
            if (::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return 77;
            Tdata t;
            setUp(t);
            if (!t.Open() || t.writeAccess().status != TdataResult::NoWriteAccess)
                return 3;
            return held(t) == cut.stored && t.journalReport().action == JournalReport::ReadRolledBack ? 0 : 4;
        });
        if (status == 77)
            QSKIP("no permission to mount a read-only file system here");
        QCOMPARE(status, 0);
    }
};

QTEST_GUILESS_MAIN(TestJournalFiles)
#include "test_journal_files.moc"
