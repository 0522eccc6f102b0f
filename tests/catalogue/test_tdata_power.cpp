// SPDX-License-Identifier: GPL-3.0-or-later
// Power cuts: each command that stores runs its mutating steps (a write,
// truncation, sync, creation or removal) in the order catalogue/FORMAT.md
// gives, and is stopped at each of them. The disk then keeps any of what was
// not yet synced: nothing, all, each write alone, each 512-byte sector alone,
// or all but one of them, as a disk's write-back cache may. Reopened, the
// catalogue holds every design stored before, the command's design old or
// new (new when it was reported stored), and no torn record.
#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <QtTest>

#include <map>
#include <optional>
#include <set>

using namespace testutil;

namespace {

const std::string kJournal = kPath + "-journal";
constexpr int64_t kFileSize = 500 + 4 * 268; // the catalogue makeBase leaves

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
// under which key (nullopt: it deletes), where its record or free mark
// goes, and for each entry of its journal the length of the change and how
// many of those bytes lay inside the file before it.
struct Command {
    struct Journalled {
        size_t length;
        size_t old;
    };
    std::string key;
    std::optional<Bytes> after;
    int64_t changeAt;
    size_t changeSize;
    std::vector<Journalled> journalled;
    std::string from = {}; // a rename: the key before
};

Command commandFor(const QString& name)
{
    if (name == "delete")
        return {"B", std::nullopt, 768, 8, {{8, 8}, {288, 288}}};
    if (name == "put")
        return {"B", record("B", 99), 768, 268, {{268, 268}, {288, 288}}};
    if (name == "rename") // "B" in slot 1 becomes "E", written over it
        return {"E", record("E", 99), 768, 268, {{268, 268}, {288, 288}}, "B"};
    if (name == "add at the end") // past the file's end: its truncation takes it back
        return {"X", record("X", 7), kFileSize, 268, {{268, 0}, {288, 288}}};
    return {"X", record("X", 7), 500, 268, {{268, 268}, {288, 288}}};
}

TdataResult run(const QString& name, Tdata& t, const Command& c)
{
    if (name == "delete")
        return t.remove(t.Find(c.key));
    if (name == "put")
        return t.replace(t.Find(c.key), c.after->data());
    if (name == "rename")
        return t.rename(t.Find(c.from), c.after->data());
    return t.insert(c.after->data());
}

void prepare(const QString& name, Tdata& t, std::map<std::string, Bytes>& stored)
{
    if (name == "add at the end") { // the free slot goes first
        stored["W"] = record("W", 5);
        QVERIFY(t.Add(stored["W"].data()) >= 0);
    }
}

// A mutating step: kind as in fake::Op, path, and a write's offset and size.
struct Step {
    char kind;
    std::string path;
    int64_t offset = 0;
    size_t size = 0;
    friend bool operator==(const Step&, const Step&) = default;
};

QString describe(const std::vector<Step>& steps)
{
    QStringList out;
    for (const Step& s : steps)
        out << QString("%1 %2 %3+%4").arg(s.kind).arg(s.path.c_str()).arg(s.offset).arg(s.size);
    return out.join(", ");
}

// The steps of a store as FORMAT.md gives them: the journal written, synced
// and its name made durable; then the record (or free mark) and the header
// written to the file, which is synced; then the journal removed and the
// directory synced again.
std::vector<Step> documentedSteps(const Command& c)
{
    size_t journal = 8 + 8 + 4 + 4; // magic, size before, entries, CRC-32
    for (const Command::Journalled& e : c.journalled)
        journal += 8 + 4 + e.old + e.length; // offset, length, the old bytes, the new ones
    return {
        {'n', kJournal},
        {'w', kJournal, 0, journal},
        {'y', kJournal},
        {'D', kJournal},
        {'w', kPath, c.changeAt, c.changeSize},
        {'w', kPath, 0, store::kHeaderBlockSize},
        {'y', kPath},
        {'d', kJournal},
        {'D', kJournal},
    };
}

std::vector<Step> mutatingSteps(const std::vector<fake::Op>& log)
{
    std::vector<Step> steps;
    for (const fake::Op& op : log) {
        if (op.kind == 'w')
            steps.push_back({op.kind, op.path, op.offset, op.size});
        else if (std::string_view("tynDdm").find(op.kind) != std::string_view::npos)
            steps.push_back({op.kind, op.path});
    }
    return steps;
}

using Pieces = std::vector<fake::MemoryFileSystem::Piece>;

// What a cut keeps of the unsynced pieces: none, all, each write (or other
// change) alone, each sector alone, and all but one of either.
std::vector<std::vector<bool>> cutsOf(const Pieces& pieces)
{
    const size_t n = pieces.size();
    std::set<std::vector<bool>> cuts{std::vector<bool>(n, false), std::vector<bool>(n, true)};
    for (size_t i = 0; i < n; ++i) {
        std::vector<bool> change(n, false), sector(n, false);
        for (size_t j = 0; j < n; ++j)
            change[j] = pieces[j].change == pieces[i].change;
        sector[i] = true;
        cuts.insert(change);
        cuts.insert(sector);
        change.flip();
        sector.flip();
        cuts.insert(change);
        cuts.insert(sector);
    }
    return {cuts.begin(), cuts.end()};
}

QString describe(const Pieces& pieces, const std::vector<bool>& kept)
{
    QStringList out;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (kept[i])
            out << QString("%1 %2 %3+%4")
                       .arg(pieces[i].kind)
                       .arg(pieces[i].path.c_str())
                       .arg(pieces[i].offset)
                       .arg(pieces[i].size);
    return "kept: " + (out.isEmpty() ? QString("nothing") : out.join(", "));
}

// The catalogue after a power cut: it opens without a journal, holds
// `stored` and, under the command's key, `expected` or, where the command
// was not reported done, `before`; a rename leaves the record under its
// old key or its new one, never both nor neither; and it goes on storing.
void checkAfterCut(fake::MemoryFileSystem& fs, const std::map<std::string, Bytes>& stored, const Command& c,
                   bool reported, const QByteArray& where)
{
    Tdata u(fs, collation());
    setUp(u);
    QVERIFY2(u.Open(), where.constData());
    QVERIFY2(!fs.exists(kJournal), where.constData());
    const std::string& oldKey = c.from.empty() ? c.key : c.from;
    const std::optional<Bytes> before = stored.count(oldKey) ? std::optional<Bytes>(stored.at(oldKey)) : std::nullopt;
    const int32_t i = u.Find(c.key);
    std::optional<Bytes> found = i >= 0 ? std::optional<Bytes>(getRecord(u, i)) : std::nullopt;
    if (!c.from.empty()) {
        const int32_t j = u.Find(c.from);
        const std::optional<Bytes> old = j >= 0 ? std::optional<Bytes>(getRecord(u, j)) : std::nullopt;
        QVERIFY2((found == c.after && !old) || (!reported && !found && old == before), where.constData());
        if (!found)
            found = old;
    } else {
        QVERIFY2(found == c.after || (!reported && found == before), where.constData());
    }
    int32_t others = 0;
    for (const auto& [key, bytes] : stored) {
        if (key == c.key || key == c.from)
            continue;
        QVERIFY2(getRecord(u, u.Find(key)) == bytes, (where + ": " + key.c_str()).constData());
        ++others;
    }
    QVERIFY2(u.entries() == others + (found ? 1 : 0), where.constData());
    QCOMPARE(u.Count(), u.entries());
    const Bytes z = record("Z", 26);
    QVERIFY2(u.Add(z.data()) >= 0, where.constData());
    QVERIFY(u.Close());
    QVERIFY(u.Open());
    QCOMPARE(getRecord(u, u.Find("Z")), z);
}

void addCommandRows()
{
    QTest::addColumn<QString>("command");
    for (const char* c : {"add to the free slot", "add at the end", "put", "rename", "delete"})
        QTest::newRow(c) << QString(c);
}

} // namespace

class TestTdataPower : public QObject {
    Q_OBJECT

private slots:
    // The order of the steps is what makes a store all or nothing: the
    // journal must be durable before the file changes, and the file before
    // the journal goes.
    void storesInTheDocumentedOrder_data() { addCommandRows(); }
    void storesInTheDocumentedOrder()
    {
        QFETCH(QString, command);
        fake::MemoryFileSystem fs;
        std::map<std::string, Bytes> stored = makeBase(fs);
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        prepare(command, t, stored);
        QCOMPARE(fs.file(kPath).size(), size_t(kFileSize));
        fs.log.clear();
        const Command c = commandFor(command);
        QVERIFY(run(command, t, c).ok());
        const std::vector<Step> done = mutatingSteps(fs.log), expected = documentedSteps(c);
        QVERIFY2(done == expected, qPrintable("done: " + describe(done) + "\nexpected: " + describe(expected)));
    }

    void commandCutAtEveryStep_data() { addCommandRows(); }
    void commandCutAtEveryStep()
    {
        QFETCH(QString, command);
        const Command c = commandFor(command);
        const int steps = int(documentedSteps(c).size());
        // Stopped at each step, then once it is done.
        for (int step = 0; step <= steps; ++step) {
            Pieces pieces;
            for (size_t k = 0, cuts = 1; k < cuts; ++k) {
                fake::MemoryFileSystem fs;
                std::map<std::string, Bytes> stored = makeBase(fs);
                bool reported = false;
                {
                    Tdata t(fs, collation());
                    setUp(t);
                    QVERIFY(t.Open());
                    prepare(command, t, stored);
                    fs.stopAt(step);
                    reported = run(command, t, c).ok();
                    const QByteArray where = QString("step %1").arg(step).toUtf8();
                    QVERIFY2(fs.stopped() == (step < steps), where.constData());
                    QVERIFY2(reported == (step == steps), where.constData());
                } // the process is gone
                pieces = fs.unsynced();
                const std::vector<std::vector<bool>> kept = cutsOf(pieces);
                cuts = kept.size();
                const QByteArray where = QString("step %1, %2").arg(step).arg(describe(pieces, kept[k])).toUtf8();
                fs.cutPower(kept[k]);
                checkAfterCut(fs, stored, c, reported, where);
                if (QTest::currentTestFailed())
                    return;
            }
            if (step == steps)
                QVERIFY2(pieces.empty(), "a store reported done left something unsynced");
        }
    }

    // The roll-back at Open is itself cut at each of its steps, with any of
    // its unsynced writes kept: the next Open finishes it, and the design is
    // the old one.
    void rollbackCutAtEveryStep()
    {
        const Command c = commandFor("put");
        for (int step = 0;; ++step) {
            bool done = false;
            for (size_t k = 0, cuts = 1; k < cuts; ++k) {
                fake::MemoryFileSystem fs;
                std::map<std::string, Bytes> stored = makeBase(fs);
                {
                    Tdata t(fs, collation());
                    setUp(t);
                    QVERIFY(t.Open());
                    fs.writeFault.arm(2, EIO, true); // journal and record written; the header and the undo fail
                    QVERIFY(!t.replace(t.Find("B"), c.after->data()).ok());
                    fs.writeFault.disarm();
                    QVERIFY(fs.exists(kJournal));
                }
                fs.cutPower(true);
                {
                    Tdata t(fs, collation());
                    setUp(t);
                    fs.stopAt(step);
                    t.Open();
                    done = !fs.stopped();
                }
                const Pieces pieces = fs.unsynced();
                const std::vector<std::vector<bool>> kept = cutsOf(pieces);
                cuts = kept.size();
                const QByteArray where = QString("step %1, %2").arg(step).arg(describe(pieces, kept[k])).toUtf8();
                fs.cutPower(kept[k]);
                checkAfterCut(fs, stored, {c.key, stored["B"], c.changeAt, c.changeSize, c.journalled}, false, where);
                if (QTest::currentTestFailed())
                    return;
            }
            if (done)
                break;
        }
    }
};

QTEST_GUILESS_MAIN(TestTdataPower)
#include "test_tdata_power.moc"
