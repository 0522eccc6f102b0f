// Tdata under injected I/O errors: a full disk, failing opens, reads, writes
// and closes, and errors met by the destructor. Whatever fails, the records
// already in the file and the component's fields must stay usable.
#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <QtTest>

#include <cerrno>

using namespace testutil;

class TestTdataFaults : public QObject {
    Q_OBJECT

private slots:
    // --- Add ------------------------------------------------------------------
    void fullDiskMakesAddFail()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        m.t.Add(a.data());
        m.fs.capacity = int64_t(m.fs.file(kPath).size()) + 100; // room for part of a record
        QCOMPARE(m.t.Add(b.data()), -1);
        QCOMPARE(m.t.lastError(), ENOSPC);
        QCOMPARE(m.t.entries(), 1);
        QCOMPARE(m.t.Find("Board nr 1"), -1);
        QCOMPARE(m.t.Find("Board nr 0"), 0);
        QCOMPARE(getRecord(m.t, 0), a);
        QCOMPARE(m.t.Count(), 2); // a failed record write leaves Count one higher
        // the partial tail is no slot; the next append overwrites it
        m.fs.capacity = -1;
        QCOMPARE(m.t.Add(b.data()), 1);
        QCOMPARE(m.fs.file(kPath).size(), size_t(500 + 2 * 268));
        QCOMPARE(slice(m.fs.file(kPath), 768, 268), b);
        QVERIFY(m.t.Close());
        Tdata u(m.fs, collation());
        setUp(u);
        QVERIFY(u.Open());
        QCOMPARE(u.entries(), 2);
    }

    // Add taking the free slot 0 fails, then is tried again.
    void addFailureOnFreeSlot_data()
    {
        QTest::addColumn<bool>("markReadFails"); // else the record write fails
        QTest::addColumn<int>("countAfter");
        QTest::addColumn<int>("retrySlot");
        // nothing happened: the free slot is still offered
        QTest::newRow("mark read fails") << true << 1 << 0;
        // Count one higher, as after any failed record write; slot 0 is off
        // the chain, so the retry appends
        QTest::newRow("record write fails") << false << 2 << 2;
    }
    void addFailureOnFreeSlot()
    {
        QFETCH(bool, markReadFails);
        QFETCH(int, countAfter);
        QFETCH(int, retrySlot);
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("A", 1), b = record("B", 2), c = record("C", 3);
        m.t.Add(a.data());
        m.t.Add(b.data());
        QCOMPARE(m.t.Delete(0), 0); // slot 0 free
        const Bytes before = m.fs.file(kPath);
        (markReadFails ? m.fs.readFault : m.fs.writeFault).arm(0, EIO);
        QCOMPARE(m.t.Add(c.data()), -1);
        QCOMPARE(m.t.lastError(), EIO);
        QCOMPARE(m.t.Count(), countAfter);
        QCOMPARE(m.t.entries(), 1);
        QCOMPARE(m.fs.file(kPath), before);
        QCOMPARE(m.t.Add(c.data()), 1);
        QCOMPARE(slice(m.fs.file(kPath), 500 + retrySlot * 268, 268), c);
    }

    // --- Put, Get, Delete -----------------------------------------------------
    void putRaisesWithErrorCode()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("A", 1), b = record("B", 2);
        m.t.Add(a.data());
        m.t.Add(b.data());
        QVERIFY(m.t.Close());
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.Find("A"), 0);
        m.fs.writeFault.arm(0, ENOSPC);
        try {
            m.t.Put(1, a.data());
            QFAIL("no error");
        } catch (const EInOutError& e) {
            QCOMPARE(e.ErrorCode, ENOSPC);
        }
        QCOMPARE(m.t.curr_index(), 0);
        m.fs.log.clear();
        QVERIFY(m.t.Close());
        QCOMPARE(m.fs.count('w'), size_t(0)); // headerDirty unchanged (clean)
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

    void deleteFailureKeepsEntry()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("A", 1), b = record("B", 2);
        m.t.Add(a.data());
        m.t.Add(b.data());
        QCOMPARE(m.t.Find("B"), 1);
        m.fs.writeFault.arm(0, EIO);
        QCOMPARE(m.t.Delete(0), -1);
        QCOMPARE(m.t.lastError(), EIO);
        QCOMPARE(m.t.entries(), 2);
        QCOMPARE(m.t.Count(), 2);
        QCOMPARE(m.t.curr_index(), 1);
        QCOMPARE(m.t.Key(), std::string("B"));
        Bytes c = record("C", 3);
        QCOMPARE(m.t.Add(c.data()), 2);
        QCOMPARE(slice(m.fs.file(kPath), 500 + 2 * 268, 268), c); // no slot was freed
    }

    // --- Close and the destructor ---------------------------------------------
    void closeRaisesAndStaysOpen()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("A", 1);
        m.t.Add(a.data());
        m.fs.writeFault.arm(0, EIO);
        try {
            m.t.Close();
            QFAIL("no error");
        } catch (const EInOutError& e) {
            QCOMPARE(e.ErrorCode, EIO);
        }
        QVERIFY(m.t.isOpen());
        QCOMPARE(m.t.Find("A"), 0);
        QCOMPARE(store::decodeHeader(m.fs.file(kPath).data()).dataSize, 0); // header not written
        QVERIFY(m.t.Close());
        QCOMPARE(store::decodeHeader(m.fs.file(kPath).data()).dataSize, 268);
        QVERIFY(!m.t.isOpen());
    }

    void closeFailureOfTheFile()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("A", 1);
        m.t.Add(a.data());
        m.fs.closeFault.arm(0, EIO);
        QVERIFY_THROWS_EXCEPTION(EInOutError, m.t.Close());
        QVERIFY(m.t.isOpen());
        QCOMPARE(m.t.entries(), 1);
        QVERIFY(m.t.Close());
        QVERIFY(!m.t.isOpen());
        QCOMPARE(store::decodeHeader(m.fs.file(kPath).data()).count, 1);
    }

    void destructorDoesNotThrow()
    {
        fake::MemoryFileSystem fs;
        {
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            Bytes a = record("A", 1);
            t.Add(a.data());
            fs.writeFault.arm(0, EIO, true);
        } // the header write fails inside the destructor: dropped
        fs.writeFault.disarm();
        QCOMPARE(fs.count('c'), size_t(1));
        Tdata u(fs, collation());
        setUp(u);
        QVERIFY(u.Open()); // zero header with a record: loaded
        QCOMPARE(u.entries(), 1);
    }

    void destructorWritesDirtyHeader()
    {
        fake::MemoryFileSystem fs;
        {
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            Bytes a = record("A", 1);
            t.Add(a.data());
        }
        QCOMPARE(store::decodeHeader(fs.file(kPath).data()).count, 1);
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
        QVERIFY(!m.t.Open());
        QCOMPARE(m.t.lastError(), EIO);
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
        m.fs.openFault.arm(0, EACCES);
        QVERIFY(!m.t.Open());
        QCOMPARE(m.t.lastError(), EACCES);
        QVERIFY(!m.fs.exists(kPath));
        // creating fails
        m.fs.createFault.arm(0, EROFS);
        QVERIFY(!m.t.Open());
        QCOMPARE(m.t.lastError(), EROFS);
        QVERIFY(!m.t.isOpen());
        // writing the 500 bytes fails
        m.fs.capacity = 100;
        QVERIFY(!m.t.Open());
        QCOMPARE(m.t.lastError(), ENOSPC);
        QVERIFY(!m.t.isOpen());
        m.fs.capacity = -1;
        QVERIFY(m.t.Open()); // the 100 bytes left are replaced
        QCOMPARE(m.fs.file(kPath), Bytes(500, 0));
    }
};

QTEST_GUILESS_MAIN(TestTdataFaults)
#include "test_tdata_faults.moc"
