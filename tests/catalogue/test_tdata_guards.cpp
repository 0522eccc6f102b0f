// SPDX-License-Identifier: GPL-3.0-or-later
// The guards listed at the top of catalogue/Tdata.h, where the plain format
// would lose or overwrite records: a stale or broken free chain, a file whose
// run ended before its first Close, sizes that put the key outside the
// record, a key hidden by an equal one in a lower slot, Open while open.
#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <QtTest>

#include <cerrno>
#include <map>

using namespace testutil;

namespace {

struct Sizes {
    const char* name;
    int dataSize, keySize, keyPos;
};

// Each puts the key or the free mark outside the record, or allows a key too
// long for the format.
const Sizes kHostileSizes[] = {
    {"keySize over 256", 1000, 300, 0},         {"key past the record", 268, 21, 250},
    {"free mark past the record", 268, 4, 262}, {"negative keyPos", 268, 21, -4},
    {"huge keyPos", 268, 21, 0x7ffffff0},
};

void addSizeColumns()
{
    QTest::addColumn<int>("dataSize");
    QTest::addColumn<int>("keySize");
    QTest::addColumn<int>("keyPos");
}

} // namespace

class TestTdataGuards : public QObject {
    Q_OBJECT

private slots:
    // --- the free chain ---------------------------------------------------------
    void staleFreeChainLosesNothing()
    {
        fake::MemoryFileSystem fs;
        std::map<std::string, Bytes> live;
        {
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            for (int i = 0; i < 6; ++i) {
                Bytes r = record("Board nr " + std::to_string(i), uint32_t(i));
                t.Add(r.data());
                live[keyOf(r)] = r;
            }
            QCOMPARE(t.Delete(t.Find("Board nr 1")), 0);
            QCOMPARE(t.Delete(t.Find("Board nr 3")), 0);
            live.erase("Board nr 1");
            live.erase("Board nr 3");
            QVERIFY(t.Close()); // header: freeHead 3, chain 3 -> 1
        }
        const Bytes closedHeader = slice(fs.file(kPath), 0, 500);
        {
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            for (int i = 6; i < 9; ++i) { // take slots 3 and 1, then append 6
                Bytes r = record("Board nr " + std::to_string(i), uint32_t(i));
                QVERIFY(t.Add(r.data()) >= 0);
                live[keyOf(r)] = r;
            }
            QCOMPARE(t.Delete(t.Find("Board nr 0")), 0); // slot 0 free, its mark names 1... stale
            live.erase("Board nr 0");
            // abnormal end: the header on disk is still that of the last Close
            Bytes f = fs.file(kPath);
            std::copy(closedHeader.begin(), closedHeader.end(), f.begin());
            fs.put("./crashed.TDA", f);
        }
        Tdata t(fs, collation());
        setUp(t);
        t.setFilename(".\\crashed");
        QVERIFY(t.Open());
        QCOMPARE(t.entries(), int32_t(live.size()));
        for (int i = 20; i < 40; ++i) {
            Bytes r = record("Board nr " + std::to_string(i), uint32_t(i));
            QVERIFY(t.Add(r.data()) >= 0);
            live[keyOf(r)] = r;
        }
        QCOMPARE(t.entries(), int32_t(live.size()));
        for (auto& [k, r] : live) {
            int32_t i = t.Find(k);
            QVERIFY2(i >= 0, k.c_str());
            QCOMPARE(getRecord(t, i), r);
        }
        QVERIFY(t.Close());
        Tdata u(fs, collation());
        setUp(u);
        u.setFilename(".\\crashed");
        QVERIFY(u.Open());
        QCOMPARE(u.entries(), int32_t(live.size()));
    }

    // Slots: 0 "A", 1 free, 2 "C", 3 free. A chain that cannot be followed
    // safely is dropped, and Open writes nothing either way: new records go
    // to the end and the free slots are left as they are. One that holds
    // is used, last freed first.
    void freeChainIsUsedOnlyWhenItHolds_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("link1");
        QTest::addColumn<int>("link3");
        QTest::addColumn<bool>("holds");
        QTest::newRow("3 -> 1 -> end") << 3 << -1 << 1 << true;
        QTest::newRow("1 -> 3 -> end") << 1 << 3 << -1 << true;
        QTest::newRow("no chain") << -1 << -1 << -1 << true;
        QTest::newRow("a loop on 1") << 1 << 1 << -1 << false;
        QTest::newRow("1 -> 3 -> 1") << 1 << 3 << 1 << false;
        QTest::newRow("out of range") << 3 << -1 << 7 << false;
        QTest::newRow("negative link") << 3 << -1 << -5 << false;
        QTest::newRow("head names a live slot") << 0 << -1 << -1 << false;
        QTest::newRow("link names a live slot") << 3 << -1 << 2 << false;
        QTest::newRow("head named by a link") << 1 << -1 << 1 << false;
        QTest::newRow("head past the slots") << 4 << -1 << -1 << false;
    }
    void freeChainIsUsedOnlyWhenItHolds()
    {
        QFETCH(int, head);
        QFETCH(int, link1);
        QFETCH(int, link3);
        QFETCH(bool, holds);
        Bytes a = record("A", 1), b = record("B", 2), c = record("C", 3), d = record("D", 4);
        const Bytes f = image(header(268, 21, 0, 2, 4, head), {a, freed(b, link1), c, freed(d, link3)});
        MemoryTdata m(f);
        QVERIFY(m.t.Open());
        QCOMPARE(m.fs.file(kPath), f);
        Bytes x = record("X", 9), y = record("Y", 10);
        QVERIFY(m.t.Add(x.data()) >= 0);
        QVERIFY(m.t.Add(y.data()) >= 0);
        const Bytes& g = m.fs.file(kPath);
        if (holds && head >= 0) {
            QCOMPARE(slice(g, 500 + head * 268, 268), x);
            QCOMPARE(g.size(), f.size());
        } else {
            QCOMPARE(slice(g, 500, f.size() - 500), slice(f, 500, f.size() - 500));
            QCOMPARE(slice(g, 500 + 4 * 268, 268), x);
            QCOMPARE(slice(g, 500 + 5 * 268, 268), y);
        }
        QCOMPARE(getRecord(m.t, m.t.Find("A")), a);
        QCOMPARE(getRecord(m.t, m.t.Find("C")), c);
        QCOMPARE(m.t.Count(), 4);
    }

    void addNeverTakesALiveSlotFromTheChain()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("A", 1), b = record("B", 2), x = record("X", 9);
        m.t.Add(a.data());
        m.t.Add(b.data());
        QCOMPARE(m.t.Delete(0), 0); // slot 0 heads the chain
        // someone else writes a record into slot 0 behind our back
        Bytes other = record("Z", 5);
        std::copy(other.begin(), other.end(), m.fs.file(kPath).begin() + 500);
        QCOMPARE(m.t.Add(x.data()), 1);
        QCOMPARE(slice(m.fs.file(kPath), 500, 268), other);
        QCOMPARE(slice(m.fs.file(kPath), 500 + 2 * 268, 268), x);
    }

    // --- a run that ended before its first header write ----------------------------
    // Records behind 500 zero bytes: loaded with the caller's sizes. There is
    // no chain to trust, so new records go to the end; the header comes with
    // the first store.
    void zeroHeaderWithRecordsLoads()
    {
        std::vector<Bytes> recs;
        for (int i = 0; i < 5; ++i)
            recs.push_back(record("Board nr " + std::to_string(i), uint32_t(i)));
        Bytes f(500, 0);
        for (int i = 0; i < 5; ++i) {
            const Bytes r = i == 2 ? freed(recs[2], -1) : recs[size_t(i)];
            f.insert(f.end(), r.begin(), r.end());
        }
        MemoryTdata m(f);
        QVERIFY(m.t.Open());
        QCOMPARE(m.fs.file(kPath), f);
        QCOMPARE(m.t.entries(), 4);
        QCOMPARE(m.t.Count(), 4);
        for (int i : {0, 1, 3, 4})
            QCOMPARE(getRecord(m.t, m.t.Find("Board nr " + std::to_string(i))), recs[size_t(i)]);
        Bytes x = record("X", 9);
        QCOMPARE(m.t.Add(x.data()), 4);
        QCOMPARE(slice(m.fs.file(kPath), 500 + 5 * 268, 268), x);
        store::StoreHeader h = store::decodeHeader(m.fs.file(kPath).data());
        QCOMPARE(h.dataSize, 268);
        QCOMPARE(h.keySize, 21);
        QCOMPARE(h.count, 5);
        QCOMPARE(h.slotCount, 6);
    }

    // --- sizes outside the format's limits ----------------------------------------
    void hostileHeadersRefusedUntouched_data()
    {
        addSizeColumns();
        QTest::addColumn<int>("extra"); // bytes after the header block
        for (const Sizes& s : kHostileSizes)
            for (int extra : {0, 3000})
                QTest::addRow("%s, %d bytes more", s.name, extra) << s.dataSize << s.keySize << s.keyPos << extra;
    }
    void hostileHeadersRefusedUntouched()
    {
        QFETCH(int, dataSize);
        QFETCH(int, keySize);
        QFETCH(int, keyPos);
        QFETCH(int, extra);
        Bytes f = image(header(dataSize, keySize, keyPos, 1, 1, -1), {});
        for (size_t i = 0; i < size_t(extra); ++i)
            f.push_back(uint8_t(i * 7 + 1));
        MemoryTdata m(f);
        QVERIFY(!m.t.Open());
        QVERIFY(!m.t.isOpen());
        QCOMPARE(m.fs.file(kPath), f);
        QCOMPARE(m.fs.count('w'), size_t(0));
        QCOMPARE(m.t.DataSize(), 268);
        QCOMPARE(m.t.keySize(), 21);
        QCOMPARE(m.t.keyPos(), 0);
    }

    void callerSizesHeldToLimitsForNewFile_data()
    {
        addSizeColumns();
        QTest::newRow("keySize 300") << 268 << 300 << 0;
        QTest::newRow("keyPos 265") << 268 << 21 << 265;
        for (const Sizes& s : kHostileSizes)
            QTest::newRow(s.name) << s.dataSize << s.keySize << s.keyPos;
    }
    void callerSizesHeldToLimitsForNewFile()
    {
        QFETCH(int, dataSize);
        QFETCH(int, keySize);
        QFETCH(int, keyPos);
        MemoryTdata m;
        m.t.setDataSize(dataSize);
        m.t.setKeySize(keySize);
        m.t.setKeyPos(keyPos);
        QVERIFY(!m.t.Open());
        QVERIFY(!m.fs.exists(kPath));
    }

    // --- keys left out by Open ----------------------------------------------------
    // "BOARD NR 1" in slot 1 is left out of the index behind "board nr 1" in
    // slot 0 (dupIgnore; dupError indexes both). Once that is deleted, a new
    // "Board nr 1" must land below slot 1 or be refused: above it, the next
    // Open would load the twin instead.
    void addedKeyNotHiddenByLeftOutTwin_data()
    {
        QTest::addColumn<bool>("slotZeroTakenFirst");
        QTest::newRow("freed slot 0 reused") << false;
        QTest::newRow("freed slot 0 taken by another key") << true;
    }
    void addedKeyNotHiddenByLeftOutTwin()
    {
        QFETCH(bool, slotZeroTakenFirst);
        Bytes a = record("board nr 1", 1), twin = record("BOARD NR 1", 2);
        MemoryTdata m(image(header(268, 21, 0, 2, 2, -1), {a, twin}), dupIgnore);
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.entries(), 1); // the twin is left out
        QCOMPARE(m.t.Delete(0), 0);
        std::vector<Bytes> stored;
        Bytes other = record("Board nr 2", 3), again = record("Board nr 1", 4);
        if (slotZeroTakenFirst) {
            QCOMPARE(m.t.Add(other.data()), 0);
            stored.push_back(other);
        }
        const int32_t i = m.t.Add(again.data());
        QCOMPARE(i >= 0, !slotZeroTakenFirst);
        if (i >= 0)
            stored.push_back(again);
        QCOMPARE(slice(m.fs.file(kPath), 768, 268), twin);
        QVERIFY(m.t.Close());
        QVERIFY(m.t.Open());
        for (const Bytes& r : stored)
            QCOMPARE(getRecord(m.t, m.t.Find(keyOf(r))), r);
        if (slotZeroTakenFirst)
            QCOMPARE(getRecord(m.t, m.t.Find("board nr 1")), twin);
    }

    // --- Open on an open component ------------------------------------------------
    void openWhileOpenClosesFirst()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("A", 1);
        m.t.Add(a.data());
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.entries(), 1);
        QCOMPARE(store::decodeHeader(m.fs.file(kPath).data()).count, 1);
    }
};

QTEST_GUILESS_MAIN(TestTdataGuards)
#include "test_tdata_guards.moc"
