// Tdata on real files: the path rule in the current directory, files that
// are no catalogue, and the crash test (a child killed with SIGKILL at random
// moments loses no record whose operation had returned).
#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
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

// One journal message of the crash test's child.
struct Message {
    uint8_t op;    // 'A' add, 'P' put, 'D' delete, 'C' close and open again
    uint8_t phase; // 'b' before the call, 'e' after it returned
    uint16_t pad;
    uint32_t key;
    uint32_t seed;
};
static_assert(sizeof(Message) == 12);

std::string keyName(uint32_t id)
{
    return "K" + std::to_string(id);
}

void writeAll(int fd, const void* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            _exit(10);
        p = static_cast<const char*>(p) + w;
        n -= size_t(w);
    }
}

// The child: random operations on ./board2.TDA until it is killed.
[[noreturn]] void child(int fd, uint32_t nextKey, uint32_t seed)
{
    std::mt19937 rng(seed);
    Tdata t;
    setUp(t);
    if (!t.Open())
        _exit(3);
    std::vector<uint32_t> keys;
    while (t.Next())
        keys.push_back(uint32_t(std::stoul(t.Key().substr(1))));
    auto say = [&](uint8_t op, uint8_t phase, uint32_t key, uint32_t s) {
        Message m{op, phase, 0, key, s};
        writeAll(fd, &m, sizeof m);
    };
    for (;;) {
        const uint32_t roll = rng() % 100;
        const uint32_t s = rng();
        if (roll < 55 || keys.empty()) {
            const uint32_t k = nextKey++;
            say('A', 'b', k, s);
            Bytes r = record(keyName(k), s);
            if (t.Add(r.data()) < 0)
                _exit(4);
            keys.push_back(k);
            say('A', 'e', k, s);
        } else if (roll < 75) {
            const uint32_t k = keys[rng() % keys.size()];
            say('P', 'b', k, s);
            const int32_t i = t.Find(keyName(k));
            if (i < 0)
                _exit(5);
            Bytes r = record(keyName(k), s);
            t.Put(i, r.data());
            say('P', 'e', k, s);
        } else if (roll < 97) {
            const size_t at = rng() % keys.size();
            const uint32_t k = keys[at];
            say('D', 'b', k, 0);
            const int32_t i = t.Find(keyName(k));
            if (i < 0 || t.Delete(i) != 0)
                _exit(6);
            keys.erase(keys.begin() + ptrdiff_t(at));
            say('D', 'e', k, 0);
        } else {
            say('C', 'b', 0, 0);
            t.Close();
            if (!t.Open())
                _exit(7);
            say('C', 'e', 0, 0);
        }
    }
}

} // namespace

class TestTdataFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString oldDir_;

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        oldDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        QFile::remove("board2.TDA");
    }
    void cleanup() { QDir::setCurrent(oldDir_); }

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
        QVERIFY(!t.Open());
        QVERIFY(t.openResult().error != 0);
        QVERIFY(QFileInfo("board2.TDA").isDir());
        QVERIFY(QDir().rmdir("board2.TDA"));
    }

    void missingDirectoryFails()
    {
        Tdata t;
        setUp(t);
        t.setFilename("nodir\\board2");
        QVERIFY(!t.Open());
        QCOMPARE(t.openResult().error, ENOENT);
        QVERIFY(!QFileInfo::exists("nodir"));
    }

    // A real full disk: a 64 KiB tmpfs in a mount namespace of a child
    // process (skipped where mounting is not allowed).
    void fullDiskOnSmallFilesystem()
    {
        const QByteArray where = QDir::currentPath().toLocal8Bit() + "/small";
        QVERIFY(QDir().mkdir("small"));
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0 || ::chdir(where.constData()) != 0)
                _exit(77);
            Tdata t;
            setUp(t);
            if (!t.Open())
                _exit(2);
            std::vector<Bytes> added;
            for (int i = 0; i < 10000; ++i) {
                Bytes r = record("Board nr " + std::to_string(i), uint32_t(i));
                const StoreResult stored = t.insert(r.data());
                if (!stored.ok()) {
                    if (stored.error != ENOSPC)
                        _exit(3);
                    break;
                }
                added.push_back(r);
            }
            if (added.size() < 100 || added.size() > 250)
                _exit(4);
            if (t.entries() != int32_t(added.size()))
                _exit(5);
            Bytes buf(268);
            for (auto& r : added) {
                const int32_t i = t.Find(std::string(reinterpret_cast<const char*>(&r[1]), r[0]));
                if (i < 0 || !t.Get(i, buf.data()) || buf != r)
                    _exit(6);
            }
            try {
                t.Close(); // the header lies in the file's first block
            } catch (const EInOutError&) {
                _exit(7);
            }
            Tdata u;
            setUp(u);
            if (!u.Open() || u.entries() != int32_t(added.size()))
                _exit(8);
            if (u.Delete(0) != 0 || u.Add(added[0].data()) < 0)
                _exit(9); // a freed slot is reused
            _exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77)
            QSKIP("no permission to mount a small file system here");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void crashTest()
    {
        std::map<uint32_t, uint32_t> live; // key -> seed of its record
        uint32_t nextKey = 0;
        std::mt19937 rng(20240601);
        QElapsedTimer clock;
        clock.start();
        int rounds = 0, kills = 0;
        while (rounds < 40 && clock.elapsed() < 4000) {
            ++rounds;
            int fds[2];
            QVERIFY(::pipe(fds) == 0);
            const uint32_t childSeed = rng();
            const pid_t pid = ::fork();
            QVERIFY(pid >= 0);
            if (pid == 0) {
                ::close(fds[0]);
                child(fds[1], nextKey, childSeed);
            }
            ::close(fds[1]);
            std::string journal;
            auto drain = [&](int timeoutMs) {
                pollfd p{fds[0], POLLIN, 0};
                if (::poll(&p, 1, timeoutMs) <= 0)
                    return false;
                char buf[65536];
                ssize_t n = ::read(fds[0], buf, sizeof buf);
                if (n <= 0)
                    return n < 0 && errno == EINTR;
                journal.append(buf, size_t(n));
                return true;
            };
            QElapsedTimer wait;
            wait.start();
            const int64_t life = 2 + int64_t(rng() % 60);
            while (wait.elapsed() < life)
                drain(int(std::max<int64_t>(1, life - wait.elapsed())));
            ::kill(pid, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(pid, &status, 0), pid);
            while (drain(1000)) {
            }
            ::close(fds[0]);
            QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                     qPrintable(QString("child ended by itself, status %1").arg(status)));
            ++kills;

            // The operations that returned, and the one in flight.
            std::optional<Message> inFlight;
            const auto* m = reinterpret_cast<const Message*>(journal.data());
            for (size_t i = 0; i < journal.size() / sizeof(Message); ++i) {
                const Message& msg = m[i];
                if (msg.op == 'A' || msg.op == 'P')
                    nextKey = std::max(nextKey, msg.key + 1);
                if (msg.phase == 'b') {
                    inFlight = msg;
                    continue;
                }
                inFlight.reset();
                if (msg.op == 'A' || msg.op == 'P')
                    live[msg.key] = msg.seed;
                if (msg.op == 'D')
                    live.erase(msg.key);
            }

            Tdata t;
            setUp(t);
            QVERIFY(t.Open());
            Bytes buf(268);
            auto check = [&](const char* when) {
                for (auto& [k, seed] : live) {
                    if (inFlight && inFlight->key == k && inFlight->op != 'C')
                        continue;
                    const int32_t i = t.Find(keyName(k));
                    QVERIFY2(i >= 0,
                             qPrintable(QString("%1: record %2 lost in round %3").arg(when).arg(k).arg(rounds)));
                    QVERIFY(t.Get(i, buf.data()));
                    QVERIFY2(buf == record(keyName(k), seed),
                             qPrintable(QString("%1: record %2 damaged in round %3").arg(when).arg(k).arg(rounds)));
                }
            };
            check("after the kill");
            // The record in flight is either there or not; take it as found.
            if (inFlight && inFlight->op != 'C') {
                const int32_t i = t.Find(keyName(inFlight->key));
                auto old = live.find(inFlight->key);
                std::optional<uint32_t> oldSeed;
                if (old != live.end())
                    oldSeed = old->second;
                live.erase(inFlight->key);
                if (i >= 0) {
                    QVERIFY(t.Get(i, buf.data()));
                    if (buf == record(keyName(inFlight->key), inFlight->seed))
                        live[inFlight->key] = inFlight->seed;
                    else if (oldSeed && buf == record(keyName(inFlight->key), *oldSeed))
                        live[inFlight->key] = *oldSeed;
                    else if (inFlight->op == 'A')
                        QCOMPARE(t.Delete(i), 0); // a torn new record: drop it
                    else
                        QFAIL("a Put in flight left a record that is neither old nor new");
                }
                inFlight.reset();
            }
            QCOMPARE(t.entries(), int32_t(live.size()));
            // Later Adds overwrite none of them.
            for (int j = 0; j < 5; ++j) {
                const uint32_t k = nextKey++;
                Bytes r = record(keyName(k), k * 7);
                QVERIFY(t.Add(r.data()) >= 0);
                live[k] = k * 7;
            }
            check("after later adds");
            QVERIFY(t.Close());
        }
        qInfo("%d rounds, %d kills, %zu records live, %u keys used", rounds, kills, live.size(), nextKey);
        QVERIFY(kills >= 10);
    }
};

QTEST_GUILESS_MAIN(TestTdataFiles)
#include "test_tdata_files.moc"
