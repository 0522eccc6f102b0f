// SPDX-License-Identifier: GPL-3.0-or-later
// Tdata under injected I/O errors: a full disk, failing opens, reads, writes,
// syncs and closes, and errors met by the destructor. Whatever fails, a
// command changes nothing, in the file or in memory, and the records already
// in the file stay usable.
#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <QtTest>

#include <cerrno>
#include <functional>

using namespace testutil;

namespace {

const std::string kJournal = kPath + "-journal";

// A catalogue with "A" in slot 0, slot 1 free and "C" in slot 2.
struct ThreeSlots {
    Bytes a = record("A", 1), b = record("B", 2), c = record("C", 3);
    MemoryTdata m;
    ThreeSlots()
    {
        m.fs.put(kPath, image(header(268, 21, 0, 2, 3, 1), {a, freed(b, -1), c}));
        m.t.Open();
    }
};

} // namespace

class TestTdataFaults : public QObject {
    Q_OBJECT

private slots:
    // --- commands that store --------------------------------------------------
    void fullDiskMakesAddFail()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        QCOMPARE(m.t.Add(a.data()), 0);
        const Bytes before = m.fs.file(kPath);
        m.fs.capacity = int64_t(before.size()) + 100; // room for part of a record
        const TdataResult r = m.t.insert(b.data());
        QCOMPARE(r.status, TdataResult::IoError);
        QCOMPARE(r.error, ENOSPC);
        QCOMPARE(m.fs.file(kPath), before);
        QVERIFY(!m.fs.exists(kJournal));
        QCOMPARE(m.t.entries(), 1);
        QCOMPARE(m.t.Count(), 1);
        QCOMPARE(m.t.Find("Board nr 1"), -1);
        QCOMPARE(getRecord(m.t, 0), a);
        m.fs.capacity = -1;
        QCOMPARE(m.t.Add(b.data()), 1);
        QCOMPARE(slice(m.fs.file(kPath), 768, 268), b);
    }

    // Every mutating step of Add, Put and Delete failing in turn: the
    // command reports the error and leaves the file, the journal's place and
    // the component as they were, and the same command then stores what a
    // clean run stores. Only with no step failing is it done, and it stores
    // the record (or free mark) in its slot and the header's new counts.
    void everyFailingStepChangesNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QByteArray>("slotBytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<int>("freeHead");
        const Bytes x = record("X", 9), freedC = freed(record("C", 3), 1);
        const QByteArray newRecord(reinterpret_cast<const char*>(x.data()), qsizetype(x.size()));
        const QByteArray mark(reinterpret_cast<const char*>(freedC.data()), qsizetype(freedC.size()));
        QTest::newRow("add to the free slot") << "add to the free slot" << 1 << newRecord << 3 << 3 << -1;
        QTest::newRow("add at the end") << "add at the end" << 3 << newRecord << 4 << 4 << -1;
        QTest::newRow("put") << "put" << 2 << newRecord << 2 << 3 << 1;
        QTest::newRow("delete") << "delete" << 2 << mark << 1 << 3 << 2;
    }
    void everyFailingStepChangesNothing()
    {
        QFETCH(QString, command);
        QFETCH(int, slot);
        QFETCH(QByteArray, slotBytes);
        QFETCH(int, count);
        QFETCH(int, slotCount);
        QFETCH(int, freeHead);
        const Bytes x = record("X", 9);
        auto prepare = [&](ThreeSlots& s) {
            QVERIFY(s.m.t.isOpen());
            if (command == "add at the end")
                QCOMPARE(s.m.t.Add(record("D", 4).data()), 2); // takes the free slot
        };
        auto run = [&](ThreeSlots& s) {
            if (command.startsWith("add"))
                return s.m.t.insert(x.data());
            if (command == "put")
                return s.m.t.replace(s.m.t.Find("C"), x.data());
            return s.m.t.remove(s.m.t.Find("C"));
        };

        // The clean run: how many mutating steps it takes, and what it stores.
        ThreeSlots clean;
        prepare(clean);
        const int first = clean.m.fs.mutations();
        QVERIFY(run(clean).ok());
        const int steps = clean.m.fs.mutations() - first;
        const Bytes stored = clean.m.fs.file(kPath);
        QCOMPARE(stored.size(), size_t(500 + slotCount * 268));
        QCOMPARE(slice(stored, 500 + slot * 268, 268), Bytes(slotBytes.begin(), slotBytes.end()));
        const store::StoreHeader h = store::decodeHeader(stored.data());
        QCOMPARE(h.count, count);
        QCOMPARE(h.slotCount, slotCount);
        QCOMPARE(h.freeHead, freeHead);

        for (int step = 0; step <= steps; ++step) {
            const QByteArray where = QString("step %1 of %2 fails").arg(step).arg(steps).toUtf8();
            ThreeSlots s;
            prepare(s);
            const Bytes before = s.m.fs.file(kPath);
            const int32_t entries = s.m.t.entries(), records = s.m.t.Count();
            s.m.fs.mutationFault.arm(step, EIO);
            const TdataResult r = run(s);
            s.m.fs.mutationFault.disarm();
            QVERIFY2(!s.m.fs.exists(kJournal), where.constData());
            if (step == steps) { // none failed
                QVERIFY(r.ok());
                QCOMPARE(s.m.fs.file(kPath), stored);
                break;
            }
            QVERIFY2(!r.ok(), where.constData());
            QCOMPARE(r.status, TdataResult::IoError);
            QCOMPARE(r.error, EIO);
            QVERIFY2(s.m.fs.file(kPath) == before, where.constData());
            QCOMPARE(s.m.t.entries(), entries);
            QCOMPARE(s.m.t.Count(), records);
            QVERIFY(s.m.t.writeAccess().ok());
            // and the same command then stores what the clean run did
            QVERIFY2(run(s).ok(), where.constData());
            QVERIFY2(s.m.fs.file(kPath) == stored, where.constData());
        }
    }

    // When even putting the old bytes back fails, the journal stays for the
    // next Open, and this copy stores nothing more.
    void failedUndoLeavesTheJournalForOpen()
    {
        ThreeSlots s;
        const Bytes before = s.m.fs.file(kPath);
        const int writes = int(s.m.fs.count('w'));
        s.m.fs.writeFault.arm(2, EIO, true); // journal written, then every write fails
        const TdataResult r = s.m.t.replace(s.m.t.Find("C"), record("X", 9).data());
        QCOMPARE(r.status, TdataResult::IoError);
        QVERIFY(int(s.m.fs.count('w')) > writes);
        QVERIFY(s.m.fs.exists(kJournal));
        QCOMPARE(s.m.t.writeAccess().status, TdataResult::IoError);
        QCOMPARE(s.m.t.Add(record("Y", 10).data()), -1);
        s.m.fs.writeFault.disarm();
        QVERIFY(s.m.t.Close());
        QVERIFY(s.m.t.Open());
        QCOMPARE(s.m.fs.file(kPath), before);
        QVERIFY(!s.m.fs.exists(kJournal));
        QCOMPARE(getRecord(s.m.t, s.m.t.Find("C")), s.c);
    }

    // The journal of a copy that holds the catalogue is that copy's own
    // business: a second copy, which only browses, writes nothing, leaves
    // the journal where it is, and reads the records as the file holds them.
    // Once the first copy is gone, the next writer rolls the change back.
    void browsingCopyLeavesAnUnfinishedStoreAlone()
    {
        ThreeSlots s;
        s.m.fs.writeFault.arm(2, EIO, true); // journal and record written; the header and the undo fail
        QCOMPARE(s.m.t.replace(s.m.t.Find("C"), record("X", 9).data()).status, TdataResult::IoError);
        s.m.fs.writeFault.disarm();
        QVERIFY(s.m.fs.exists(kJournal));
        const Bytes file = s.m.fs.file(kPath), journal = s.m.fs.file(kJournal);
        QCOMPARE(slice(file, 1036, 268), record("X", 9)); // the unfinished change is in the file

        s.m.fs.log.clear();
        Tdata second(s.m.fs, collation());
        setUp(second);
        QVERIFY(second.Open());
        QCOMPARE(second.writeAccess().status, TdataResult::HeldByAnotherCopy);
        QCOMPARE(s.m.fs.count('w') + s.m.fs.count('t') + s.m.fs.count('y') + s.m.fs.count('d') + s.m.fs.count('n') +
                     s.m.fs.count('D'),
                 size_t(0));
        QCOMPARE(s.m.fs.file(kPath), file);
        QVERIFY(s.m.fs.exists(kJournal));
        QCOMPARE(s.m.fs.file(kJournal), journal);
        QCOMPARE(getRecord(second, second.Find("A")), s.a);
        QVERIFY(second.Close());

        QVERIFY(s.m.t.Close());
        Tdata next(s.m.fs, collation());
        setUp(next);
        QVERIFY(next.Open());
        QVERIFY(!s.m.fs.exists(kJournal));
        QCOMPARE(getRecord(next, next.Find("C")), s.c);
    }

    // Add taking the free slot: a failing read of its mark changes nothing
    // and the slot is offered again.
    void markReadFailureKeepsTheFreeSlot()
    {
        ThreeSlots s;
        const Bytes x = record("X", 9);
        s.m.fs.readFault.arm(0, EIO);
        const TdataResult r = s.m.t.insert(x.data());
        QCOMPARE(r.status, TdataResult::IoError);
        QCOMPARE(r.error, EIO);
        QCOMPARE(s.m.t.Count(), 2);
        QCOMPARE(s.m.t.Add(x.data()), 2);
        QCOMPARE(slice(s.m.fs.file(kPath), 768, 268), x);
    }

    // --- Put, Get ---------------------------------------------------------------
    void putRaisesWithErrorCode()
    {
        ThreeSlots s;
        QCOMPARE(s.m.t.Find("A"), 0);
        const Bytes before = s.m.fs.file(kPath);
        s.m.fs.writeFault.arm(0, ENOSPC);
        try {
            s.m.t.Put(1, s.a.data());
            QFAIL("no error");
        } catch (const EInOutError& e) {
            QCOMPARE(e.ErrorCode, ENOSPC);
        }
        QCOMPARE(s.m.t.curr_index(), 0);
        QCOMPARE(s.m.fs.file(kPath), before);
    }

    void getRaisesWithErrorCode()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("A", 1), b = record("B", 2), buf(268);
        m.t.Add(a.data());
        m.t.Add(b.data());
        QCOMPARE(m.t.Find("A"), 0);
        m.fs.readFault.arm(0, EIO);
        try {
            m.t.Get(1, buf.data());
            QFAIL("no error");
        } catch (const EInOutError& e) {
            QCOMPARE(e.ErrorCode, EIO);
        }
        QCOMPARE(m.t.curr_index(), 0);
        QCOMPARE(m.t.Key(), std::string("A"));
        m.fs.readFault.arm(0, EIO);
        QVERIFY_THROWS_EXCEPTION(EInOutError, m.t.GetCurrent(buf.data()));
    }

    // --- Close and the destructor ---------------------------------------------
    // Each command stored its header with it: Close and the destructor have
    // nothing left to write.
    void closeWritesNothing()
    {
        fake::MemoryFileSystem fs;
        {
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            QCOMPARE(t.Add(record("A", 1).data()), 0);
            QCOMPARE(store::decodeHeader(fs.file(kPath).data()).count, 1);
            fs.log.clear();
            QVERIFY(t.Close());
            QVERIFY(t.Open());
            fs.log.clear();
        }
        QCOMPARE(fs.count('w') + fs.count('y') + fs.count('t'), size_t(0));
        QCOMPARE(fs.count('c', kPath), size_t(1));
    }

    void closeFailureOfTheFile()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        m.t.Add(record("A", 1).data());
        m.fs.closeFault.arm(0, EIO);
        QVERIFY_THROWS_EXCEPTION(EInOutError, m.t.Close());
        QVERIFY(m.t.isOpen());
        QCOMPARE(m.t.entries(), 1);
        QVERIFY(m.t.Close());
        QVERIFY(!m.t.isOpen());
    }

    void destructorDoesNotThrow()
    {
        fake::MemoryFileSystem fs;
        {
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            t.Add(record("A", 1).data());
            fs.closeFault.arm(0, EIO);
        } // closing fails inside the destructor: dropped
        QCOMPARE(fs.count('c', kPath), size_t(1));
        Tdata u(fs, collation());
        setUp(u);
        QVERIFY(u.Open());
        QCOMPARE(u.entries(), 1);
    }

    // --- Open -----------------------------------------------------------------
    void openFailuresLeaveFileAndFields_data()
    {
        QTest::addColumn<int>("afterReads");
        QTest::newRow("header read") << 0;
        QTest::newRow("slot read") << 1;
    }
    void openFailuresLeaveFileAndFields()
    {
        QFETCH(int, afterReads);
        std::vector<Bytes> recs;
        for (int i = 0; i < 50; ++i)
            recs.push_back(record("K" + std::to_string(i), uint32_t(i)));
        store::StoreHeader h = header(268, 21, 0, 50, 50, -1);
        h.key = "K3";
        const Bytes f = image(h, recs);
        MemoryTdata m(f);
        m.fs.readFault.arm(afterReads, EIO);
        const TdataResult failed = m.t.open();
        QCOMPARE(failed.status, TdataResult::IoError);
        QCOMPARE(failed.error, EIO);
        QVERIFY(!m.t.isOpen());
        QCOMPARE(m.t.entries(), 0);
        QCOMPARE(m.t.Count(), 0);
        QCOMPARE(m.t.Key(), std::string());
        QCOMPARE(m.fs.file(kPath), f);
        m.fs.readFault.disarm();
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.entries(), 50);
    }

    void openOrCreateFailures()
    {
        MemoryTdata m;
        // an open failure other than "no such file" creates nothing
        m.fs.openFault.arm(0, EIO);
        QCOMPARE(m.t.open().error, EIO);
        QVERIFY(!m.fs.exists(kPath));
        // creating fails
        m.fs.createFault.arm(0, EROFS);
        QCOMPARE(m.t.open().error, EROFS);
        QVERIFY(!m.t.isOpen());
        // writing the 500 bytes fails
        m.fs.capacity = 100;
        QCOMPARE(m.t.open().error, ENOSPC);
        QVERIFY(!m.t.isOpen());
        m.fs.capacity = -1;
        QVERIFY(m.t.Open()); // the 100 zero bytes left are made anew
        QCOMPARE(m.fs.file(kPath), Bytes(500, 0));
    }
};

QTEST_GUILESS_MAIN(TestTdataFaults)
#include "test_tdata_faults.moc"
