// SPDX-License-Identifier: GPL-3.0-or-later
// Tdata on real files: the path rule in the current directory, files that
// are no catalogue, a full and a read-only file system, a second running
// copy, a crafted sparse file, and the kill test (a child killed with
// SIGKILL inside a store, or at random moments, loses no design whose
// command had returned).
#include "catalogue/Tdata.h"
#include "tests/catalogue/KillCycles.h"
#include "tests/catalogue/TestUtil.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testutil;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Counts what Tdata does to the real files.
class CountingFileSystem : public catalogue::FileSystem {
public:
    int writes = 0, reads = 0;
    int64_t bytesRead = 0;

    int openExisting(const std::string& path, Access access, std::unique_ptr<catalogue::File>& file) override
    {
        return wrap(catalogue::FileSystem::posix().openExisting(path, access, file), file);
    }
    int createNew(const std::string& path, std::unique_ptr<catalogue::File>& file) override
    {
        ++writes;
        return wrap(catalogue::FileSystem::posix().createNew(path, file), file);
    }
    int remove(const std::string& path) override
    {
        ++writes;
        return catalogue::FileSystem::posix().remove(path);
    }
    int syncDirectoryOf(const std::string& path) override
    {
        return catalogue::FileSystem::posix().syncDirectoryOf(path);
    }
    int rename(const std::string& from, const std::string& to) override
    {
        ++writes;
        return catalogue::FileSystem::posix().rename(from, to);
    }
    int kindOf(const std::string& path, catalogue::FileKind& kind, catalogue::FileId& id) override
    {
        return catalogue::FileSystem::posix().kindOf(path, kind, id);
    }
    int realPath(const std::string& path, std::string& real) override
    {
        return catalogue::FileSystem::posix().realPath(path, real);
    }

private:
    class Counted : public catalogue::File {
    public:
        Counted(CountingFileSystem& fs, std::unique_ptr<catalogue::File> file) : fs_(fs), file_(std::move(file)) {}
        int readAt(int64_t offset, void* buffer, size_t size) override
        {
            ++fs_.reads;
            fs_.bytesRead += int64_t(size);
            return file_->readAt(offset, buffer, size);
        }
        int writeAt(int64_t offset, const void* data, size_t size) override
        {
            ++fs_.writes;
            return file_->writeAt(offset, data, size);
        }
        int size(int64_t& size) override { return file_->size(size); }
        int truncate(int64_t size) override
        {
            ++fs_.writes;
            return file_->truncate(size);
        }
        int sync() override { return file_->sync(); }
        int tryLock() override { return file_->tryLock(); }
        int identity(catalogue::FileId& id) override { return file_->identity(id); }
        int close() override { return file_->close(); }

    private:
        CountingFileSystem& fs_;
        std::unique_ptr<catalogue::File> file_;
    };

    int wrap(int err, std::unique_ptr<catalogue::File>& file)
    {
        if (!err)
            file = std::make_unique<Counted>(*this, std::move(file));
        return err;
    }
};

// Adds designs to ./board2.TDA until the disk is full: the Add that meets
// it stores nothing and says so; every design before it is there, after a
// reopen too, and once `makeRoom` has made room for a journal, a freed slot
// takes a design again. What failed, or "".
std::string fillTheDisk(catalogue::FileSystem& files, const std::function<void()>& makeRoom)
{
    std::vector<Bytes> added;
    {
        Tdata t(files, collation());
        setUp(t);
        if (!t.Open())
            return "Open failed";
        for (int i = 0; i < 10000; ++i) {
            Bytes r = record("Board nr " + std::to_string(i), uint32_t(i));
            const TdataResult stored = t.insert(r.data());
            if (!stored.ok()) {
                if (stored.error != ENOSPC)
                    return "an Add failed with " + std::to_string(stored.error) + ", not ENOSPC";
                break;
            }
            added.push_back(r);
        }
        if (added.size() < 100 || added.size() > 250 || t.entries() != int32_t(added.size()))
            return std::to_string(added.size()) + " designs added, " + std::to_string(t.entries()) + " held";
        for (auto& r : added)
            if (getRecord(t, t.Find(keyOf(r))) != r)
                return keyOf(r) + " is not as added";
    }
    Tdata u(files, collation());
    setUp(u);
    if (!u.Open() || u.entries() != int32_t(added.size()))
        return "reopened, the designs are not all there";
    for (auto& r : added)
        if (getRecord(u, u.Find(keyOf(r))) != r)
            return "reopened, " + keyOf(r) + " is not as added";
    makeRoom();
    if (u.Delete(0) != 0 || u.Add(added[0].data()) != 0)
        return "a freed slot takes no design";
    return {};
}

// Stores a design, makes the file system read-only with `makeReadOnly`
// (false: it could not), and opens the catalogue again: it is browsed, and
// storing is refused with the reason. What failed, or "".
std::string browseReadOnly(catalogue::FileSystem& files, const std::function<bool()>& makeReadOnly)
{
    const Bytes stored = record("Board nr 0", 1);
    {
        Tdata t(files, collation());
        setUp(t);
        if (!t.Open() || t.Add(stored.data()) != 0)
            return "the design was not stored";
    }
    if (!makeReadOnly())
        return "not made read-only";
    Tdata t(files, collation());
    setUp(t);
    if (!t.Open())
        return "Open failed";
    if (t.writeAccess().status != TdataResult::NoWriteAccess)
        return "the catalogue may be written";
    Bytes buf(268);
    if (!t.Next() || !t.GetCurrent(buf.data()) || buf != stored)
        return "the design cannot be browsed";
    if (t.insert(record("Board nr 1", 2).data()).status != TdataResult::NoWriteAccess ||
        t.remove(0).status != TdataResult::NoWriteAccess)
        return "storing is not refused for want of write access";
    return {};
}

} // namespace

class TestTdataFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkingDirectory> workingDirectory_;

private slots:
    void init() { workingDirectory_ = std::make_unique<WorkingDirectory>(); }
    void cleanup() { workingDirectory_.reset(); }

    void createsInCurrentDirectory()
    {
        Tdata t;
        setUp(t);
        QVERIFY(t.Open());
        QCOMPARE(t.path(), std::string("./board2.TDA"));
        QCOMPARE(readAll("board2.TDA"), QByteArray(500, '\0'));
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        QCOMPARE(t.Add(a.data()), 0);
        QCOMPARE(t.Add(b.data()), 1);
        QCOMPARE(t.Delete(0), 0);
        QVERIFY(t.Close());
        QByteArray f = readAll("board2.TDA");
        QCOMPARE(f.size(), 500 + 2 * 268);
        store::StoreHeader h = store::decodeHeader(reinterpret_cast<const uint8_t*>(f.constData()));
        QCOMPARE(h.count, 1);
        QCOMPARE(h.freeHead, 0);
        QCOMPARE(h.slotCount, 2);
        Tdata u;
        setUp(u);
        QVERIFY(u.Open());
        QCOMPARE(u.entries(), 1);
        Bytes buf(268);
        QVERIFY(u.Get(0, buf.data()));
        QCOMPARE(buf, b);
    }

    void directoryAtThePathIsNoFile()
    {
        QVERIFY(QDir().mkdir("board2.TDA"));
        Tdata t;
        setUp(t);
        const TdataResult opened = t.open();
        QVERIFY(!opened.ok());
        QVERIFY(opened.error != 0);
        QVERIFY(QFileInfo("board2.TDA").isDir());
        QVERIFY(QDir().rmdir("board2.TDA"));
    }

    void missingDirectoryFails()
    {
        Tdata t;
        setUp(t);
        t.setFilename("nodir\\board2");
        const TdataResult opened = t.open();
        QVERIFY(!opened.ok());
        QCOMPARE(opened.error, ENOENT);
        QVERIFY(!QFileInfo::exists("nodir"));
    }

    // A full disk: the Add that meets it stores nothing; all before it stay,
    // and a freed slot is used again. On the in-memory file system of 64 KiB
    // everywhere, and on a real 64 KiB tmpfs where mounting is allowed.
    void fullDiskInMemory()
    {
        fake::MemoryFileSystem fs;
        fs.capacity = 64 << 10;
        // full to the byte: room for a journal comes from elsewhere on the disk
        QCOMPARE(QString::fromStdString(fillTheDisk(fs, [&] { fs.capacity += 4 << 10; })), QString());
    }
    void fullDiskOnSmallFilesystem()
    {
        const int status = inSmallFileSystem("size=64k", [](const QByteArray&) {
            // the last page of the catalogue has room for a journal
            const std::string failure = fillTheDisk(catalogue::FileSystem::posix(), [] {});
            if (!failure.empty())
                qWarning("%s", failure.c_str());
            return failure.empty() ? 0 : 1;
        });
        if (status == 77)
            QSKIP("no permission to mount a small file system here");
        QCOMPARE(status, 0);
    }

    // A catalogue on a file system that is read-only: browsed, and storing
    // says why it cannot. In memory everywhere, and on a tmpfs remounted
    // read-only where mounting is allowed.
    void readOnlyInMemoryIsBrowsedOnly()
    {
        fake::MemoryFileSystem fs;
        const std::string failure = browseReadOnly(fs, [&] {
            fs.readOnly.insert(kPath);
            return true;
        });
        QCOMPARE(QString::fromStdString(failure), QString());
    }
    void readOnlyFileSystemIsBrowsedOnly()
    {
        const int status = inSmallFileSystem("size=64k", [](const QByteArray& where) {
            bool mounted = true;
            const std::string failure = browseReadOnly(catalogue::FileSystem::posix(), [&] {
                mounted = ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
                return mounted;
            });
            if (!mounted)
                return 77;
            if (!failure.empty())
                qWarning("%s", failure.c_str());
            return failure.empty() ? 0 : 1;
        });
        if (status == 77)
            QSKIP("no permission to mount a read-only file system here");
        QCOMPARE(status, 0);
    }

    // A second running copy, in another process, finds the catalogue held:
    // it browses, stores nothing and changes nothing. Once the first copy
    // has ended, it may write.
    void secondRunningCopyBrowsesOnly()
    {
        int ready[2], done[2];
        QVERIFY(::pipe(ready) == 0 && ::pipe(done) == 0);
        const Bytes a = record("Board nr 0", 1);
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            Tdata t;
            setUp(t);
            char c = t.Open() && t.Add(a.data()) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(done[0], &c, 1); // holds the catalogue until told
            _exit(0);
        }
        char c = 0;
        QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
        QCOMPARE(c, 'y');
        const QByteArray before = readAll("board2.TDA");
        {
            Tdata t;
            setUp(t);
            QVERIFY(t.Open());
            QCOMPARE(t.writeAccess().status, TdataResult::HeldByAnotherCopy);
            QCOMPARE(getRecord(t, t.Find("Board nr 0")), a);
            QCOMPARE(t.insert(record("Board nr 1", 2).data()).status, TdataResult::HeldByAnotherCopy);
            QCOMPARE(t.remove(0).status, TdataResult::HeldByAnotherCopy);
            QVERIFY_THROWS_EXCEPTION(EInOutError, t.Put(0, record("Board nr 0", 3).data()));
            QVERIFY(t.Close());
        }
        QCOMPARE(readAll("board2.TDA"), before);
        QVERIFY(!QFileInfo::exists("board2.TDA-journal"));
        QCOMPARE(::write(done[1], "x", 1), ssize_t(1));
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        Tdata t;
        setUp(t);
        QVERIFY(t.Open());
        QVERIFY(t.writeAccess().ok());
        QCOMPARE(t.Add(record("Board nr 1", 2).data()), 1);
        for (int fd : {ready[0], ready[1], done[0], done[1]})
            ::close(fd);
    }

    // board2.TDA as a symbolic link to a short text file: not a catalogue,
    // refused, and the text stays as it was.
    void symlinkToShortTextIsLeftAlone()
    {
        const QByteArray notes = "wax the rails, new fins for Sunday\n";
        QFile f("notes.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(notes);
        f.close();
        QVERIFY(QFile::link("notes.txt", "board2.TDA"));
        Tdata t;
        setUp(t);
        QCOMPARE(t.open().status, TdataResult::NotACatalogue);
        QCOMPARE(readAll("notes.txt"), notes);
        QVERIFY(QFileInfo("board2.TDA").isSymLink());
        QVERIFY(!QFileInfo::exists("board2.TDA-journal"));
    }

    // A 256 MiB sparse file of 8-byte records whose free marks all name
    // slot 0: Open reads it once, front to back, in large reads, and writes
    // nothing, so the file stays sparse. (Its time and memory are measured
    // by bench_tdata.)
    void craftedSparseFileIsReadOnceAndNotWritten()
    {
        constexpr int64_t kSize = int64_t(256) << 20;
        {
            QFile f("board2.TDA");
            QVERIFY(f.open(QIODevice::WriteOnly));
            const store::HeaderBlock h = store::encodeHeader(header(8, 4, 0, 0, int32_t((kSize - 500) / 8), 0));
            f.write(reinterpret_cast<const char*>(h.data()), h.size());
            QVERIFY(f.resize(kSize));
        }
        struct stat before {};
        QCOMPARE(::stat("board2.TDA", &before), 0);
        CountingFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        QCOMPARE(t.DataSize(), 8);
        QCOMPARE(t.entries(), 0);
        QCOMPARE(fs.writes, 0);
        QVERIFY(fs.bytesRead <= kSize);
        QVERIFY2(fs.reads <= kSize / (256 << 10) + 4, qPrintable(QString::number(fs.reads))); // large reads
        QVERIFY(t.Close());
        struct stat after {};
        QCOMPARE(::stat("board2.TDA", &after), 0);
        QCOMPARE(after.st_blocks, before.st_blocks);
        QCOMPARE(after.st_size, before.st_size);
    }

    // Killed with SIGKILL right after each step of an Add, a Put and a
    // Delete: the nine of catalogue/FORMAT.md (the journal created, written,
    // synced and its name made durable; the record and the header written
    // and the file synced; the journal removed and its removal made
    // durable). Every design whose command had returned is there, the one
    // in flight is old or new, never torn; and each store returns after its
    // ninth step.
    void killedAtEveryStepOfAStoreLosesNothing()
    {
        const KillCycleResult r = runStepKills(9, 20240601);
        QVERIFY2(r.failure.empty(), r.failure.c_str());
        QCOMPARE(r.midStore, 3 * 9);
        QCOMPARE(r.kills, r.cycles);
    }

    // The same at random moments, wherever they fall. (bench/tdata_kill_cycles
    // runs a thousand cycles.)
    void killedAtRandomMomentsLosesNothing()
    {
        const KillCycleResult r = runKillCycles(20, 20240601, -1);
        QVERIFY2(r.failure.empty(), r.failure.c_str());
        qInfo("%d cycles, %d kills, %zu designs held", r.cycles, r.kills, r.designs);
        QCOMPARE(r.kills, 20);
    }
};

QTEST_GUILESS_MAIN(TestTdataFiles)
#include "test_tdata_files.moc"
