// Power cuts: each command that stores is stopped at every one of its
// mutating steps (a write, truncation, sync, creation or removal), with the
// write in flight torn at every 512-byte sector boundary it crosses, and the
// writes not yet synced either lost or kept. Reopened, the catalogue holds
// every design stored before, the command's design old or new (new when it
// was reported stored), and no torn record.
#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <QtTest>

#include <map>
#include <optional>

using namespace testutil;

namespace {

const std::string kJournal = kPath + "-journal";

struct Cut {
    int step;
    size_t tornBytes;
    bool tornFromEnd;
    bool keepUnsynced;
};

// Slots: 0 free, 1 "B", 2 "C", 3 "D"; every change synced.
std::map<std::string, Bytes> makeBase(fake::MemoryFileSystem& fs)
{
    std::map<std::string, Bytes> stored;
    Tdata t(fs, collation());
    setUp(t);
    t.Open();
    for (const char* k : {"A", "B", "C", "D"}) {
        stored[k] = record(k, uint32_t(k[0]));
        t.Add(stored[k].data());
    }
    t.Delete(t.Find("A"));
    stored.erase("A");
    return stored;
}

// The command under test, on a catalogue made by makeBase: what it stores
// under which key (nullopt: it deletes).
struct Command {
    std::string key;
    std::optional<Bytes> after;
};

Command commandFor(const QString& name)
{
    if (name == "delete")
        return {"B", std::nullopt};
    if (name == "put")
        return {"B", record("B", 99)};
    return {"X", record("X", 7)};
}

StoreResult run(const QString& name, Tdata& t, const Command& c)
{
    if (name == "delete")
        return t.remove(t.Find(c.key));
    if (name == "put")
        return t.replace(t.Find(c.key), c.after->data());
    return t.insert(c.after->data());
}

void prepare(const QString& name, Tdata& t, std::map<std::string, Bytes>& stored)
{
    if (name == "add at the end") { // the free slot goes first
        stored["W"] = record("W", 5);
        QVERIFY(t.Add(stored["W"].data()) >= 0);
    }
}

bool isMutation(char kind)
{
    return std::string_view("wtynDd").find(kind) != std::string_view::npos;
}

// Every way to stop the command: at each mutation, and for a write also
// with each sector boundary inside it torn either way.
std::vector<Cut> cutsFor(const QString& name)
{
    fake::MemoryFileSystem fs;
    std::map<std::string, Bytes> stored = makeBase(fs);
    Tdata t(fs, collation());
    setUp(t);
    t.Open();
    prepare(name, t, stored);
    fs.log.clear();
    const Command c = commandFor(name);
    run(name, t, c);
    std::vector<Cut> cuts;
    int step = 0;
    for (const fake::Op& op : fs.log) {
        if (!isMutation(op.kind))
            continue;
        for (bool keep : {false, true}) {
            cuts.push_back({step, 0, false, keep});
            if (op.kind != 'w')
                continue;
            const int64_t begin = op.offset, end = op.offset + int64_t(op.size);
            for (int64_t b = (begin / 512 + 1) * 512; b < end; b += 512) {
                cuts.push_back({step, size_t(b - begin), false, keep});
                cuts.push_back({step, size_t(end - b), true, keep});
            }
        }
        ++step;
    }
    // and once it is done
    for (bool keep : {false, true})
        cuts.push_back({step, 0, false, keep});
    return cuts;
}

} // namespace

class TestTdataPower : public QObject {
    Q_OBJECT

private slots:
    void commandCutAtEveryStep_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* c : {"add to the free slot", "add at the end", "put", "delete"})
            QTest::newRow(c) << QString(c);
    }
    void commandCutAtEveryStep()
    {
        QFETCH(QString, command);
        const std::vector<Cut> cuts = cutsFor(command);
        const int done = cuts.back().step;
        QVERIFY(done >= 8); // journal, file and directory: written and synced
        int reportedStored = 0;
        for (const Cut& cut : cuts) {
            const QByteArray where = QString("step %1, torn %2%3, unsynced %4")
                                         .arg(cut.step)
                                         .arg(cut.tornBytes)
                                         .arg(cut.tornFromEnd ? " from the end" : "")
                                         .arg(cut.keepUnsynced ? "kept" : "lost")
                                         .toUtf8();
            fake::MemoryFileSystem fs;
            std::map<std::string, Bytes> stored = makeBase(fs);
            const Command c = commandFor(command);
            bool reported = false;
            {
                Tdata t(fs, collation());
                setUp(t);
                QVERIFY(t.Open());
                prepare(command, t, stored);
                fs.stopAt(cut.step, cut.tornBytes, cut.tornFromEnd);
                reported = run(command, t, c).ok();
                QVERIFY2(fs.stopped() == (cut.step < done), where.constData());
                QVERIFY2(reported == (cut.step == done), where.constData());
            } // the process is gone
            reportedStored += reported;
            fs.cutPower(cut.keepUnsynced);

            Tdata u(fs, collation());
            setUp(u);
            QVERIFY2(u.Open(), where.constData());
            QVERIFY2(!fs.exists(kJournal), where.constData());
            const std::optional<Bytes> before =
                stored.count(c.key) ? std::optional<Bytes>(stored[c.key]) : std::nullopt;
            const int32_t i = u.Find(c.key);
            const std::optional<Bytes> found = i >= 0 ? std::optional<Bytes>(getRecord(u, i)) : std::nullopt;
            QVERIFY2(found == c.after || (!reported && found == before), where.constData());
            stored.erase(c.key);
            for (const auto& [key, bytes] : stored)
                QVERIFY2(getRecord(u, u.Find(key)) == bytes, (where + ": " + key.c_str()).constData());
            QCOMPARE(u.entries(), int32_t(stored.size() + (found ? 1 : 0)));
            QCOMPARE(u.Count(), u.entries());
            // and the catalogue goes on storing
            const Bytes z = record("Z", 26);
            QVERIFY2(u.Add(z.data()) >= 0, where.constData());
            QVERIFY(u.Close());
            QVERIFY(u.Open());
            QCOMPARE(getRecord(u, u.Find("Z")), z);
        }
        QCOMPARE(reportedStored, 2);
    }

    // The roll-back at Open is itself cut at each of its steps: the next Open
    // finishes it, and the design is the old one.
    void rollbackCutAtEveryStep()
    {
        const Bytes newB = record("B", 99);
        for (int step = 0;; ++step) {
            fake::MemoryFileSystem fs;
            std::map<std::string, Bytes> stored = makeBase(fs);
            {
                Tdata t(fs, collation());
                setUp(t);
                QVERIFY(t.Open());
                fs.writeFault.arm(2, EIO, true); // journal and record written; the header and the undo fail
                QVERIFY(!t.replace(t.Find("B"), newB.data()).ok());
                fs.writeFault.disarm();
                QVERIFY(fs.exists(kJournal));
            }
            fs.cutPower(true);
            bool done = false;
            {
                Tdata t(fs, collation());
                setUp(t);
                fs.stopAt(step);
                t.Open();
                done = !fs.stopped();
            }
            fs.cutPower(false);
            Tdata u(fs, collation());
            setUp(u);
            QVERIFY(u.Open());
            QVERIFY(!fs.exists(kJournal));
            for (const auto& [key, bytes] : stored)
                QCOMPARE(getRecord(u, u.Find(key)), bytes);
            if (done)
                break;
        }
    }
};

QTEST_GUILESS_MAIN(TestTdataPower)
#include "test_tdata_power.moc"
