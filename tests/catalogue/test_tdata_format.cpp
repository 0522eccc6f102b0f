// SPDX-License-Identifier: GPL-3.0-or-later
// Tdata's file byte for byte: the header block, records at their slot
// offsets, free marks and the order in which free slots are taken again.
#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <QtTest>

#include <algorithm>

using namespace testutil;

class TestTdataFormat : public QObject {
    Q_OBJECT

private slots:
    void newFileIs500ZeroBytes()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        QVERIFY(m.t.isOpen());
        QCOMPARE(m.fs.file(kPath), Bytes(500, 0));
        QCOMPARE(m.t.Count(), 0);
        QCOMPARE(m.t.entries(), 0);
        QCOMPARE(m.t.curr_index(), -1);
    }

    // A new file stays 500 zero bytes until a command stores; that command
    // writes the header with its record.
    void firstStoreWritesHeaderBlock()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        QVERIFY(m.t.Close());
        QCOMPARE(m.fs.file(kPath), Bytes(500, 0));
        QVERIFY(m.t.Open());
        Bytes a = record("Board nr 0", 1);
        QCOMPARE(m.t.Add(a.data()), 0);
        Bytes expect(500, 0);
        // curr_index, 0, keyPos, DataSize, keySize, Count, slotCount, freeHead, Key
        store::putI32(&expect[0], 0);
        store::putI32(&expect[8], 0);
        store::putI32(&expect[12], 268);
        store::putI32(&expect[16], 21);
        store::putI32(&expect[20], 1);
        store::putI32(&expect[24], 1);
        store::putI32(&expect[28], -1);
        expect.resize(500 + a.size());
        std::copy(a.begin(), a.end(), expect.begin() + 500);
        QCOMPARE(m.fs.file(kPath), expect);
    }

    // The header as the last command that stored left it, each field at its
    // offset and each with a value of its own: Put of the record that Get
    // read, with its Key.
    void headerKeyAndFields()
    {
        MemoryTdata m;
        m.t.setKeyPos(8);
        QVERIFY(m.t.Open());
        std::vector<Bytes> r;
        for (int i = 0; i < 4; ++i) {
            r.push_back(record("Board nr " + std::to_string(i), uint32_t(i), 268, 8));
            QCOMPARE(m.t.Add(r.back().data()), i);
        }
        QCOMPARE(m.t.Delete(m.t.Find("Board nr 1")), 0); // slot 1 free
        QCOMPARE(getRecord(m.t, 2), r[3]);
        m.t.Put(2, r[3].data());
        QCOMPARE(m.t.Find("board nr 0"), 0);
        QVERIFY(m.t.Close());
        const Bytes& f = m.fs.file(kPath);
        QCOMPARE(le32(f, 0), 2);    // curr_index
        QCOMPARE(le32(f, 4), 0);    // reserved, 0 in a new file
        QCOMPARE(le32(f, 8), 8);    // keyPos
        QCOMPARE(le32(f, 12), 268); // DataSize
        QCOMPARE(le32(f, 16), 21);  // keySize
        QCOMPARE(le32(f, 20), 3);   // Count
        QCOMPARE(le32(f, 24), 4);   // slotCount
        QCOMPARE(le32(f, 28), 1);   // freeHead
        QCOMPARE(keyOf(f, 32), std::string("Board nr 3"));
        // bytes after the key's characters are zero, and 288..499 too
        for (size_t i = 32 + 1 + 10; i < 500; ++i)
            QCOMPARE(int(f[i]), 0);
        // Open takes the stored Key
        Tdata u(m.fs, collation());
        setUp(u);
        QVERIFY(u.Open());
        QCOMPARE(u.Key(), std::string("Board nr 3"));
        QCOMPARE(u.keyPos(), 8);
        QCOMPARE(u.curr_index(), -1);
        QCOMPARE(u.Count(), 3);
    }

    // A header written elsewhere, byte by byte at the offsets of the format,
    // each field with a value of its own: Open takes the layout and Key from
    // it, and the next store writes every field back to its own offset, the
    // reserved word as it was read.
    void storedHeaderFieldsAtTheirOffsets()
    {
        const Bytes alpha = record("Alpha", 1, 64, 40), gamma = record("Gamma", 3, 64, 40);
        Bytes f(500, 0);
        putLE32(f, 0, 7);      // curr_index
        putLE32(f, 4, 0x5EED); // reserved
        putLE32(f, 8, 40);     // keyPos
        putLE32(f, 12, 64);    // DataSize
        putLE32(f, 16, 16);    // keySize
        putLE32(f, 20, 9);     // Count, stale
        putLE32(f, 24, 4);     // slotCount
        putLE32(f, 28, 1);     // freeHead
        const std::string key = "Beta";
        f[32] = uint8_t(key.size());
        std::copy(key.begin(), key.end(), f.begin() + 33);
        for (const Bytes& slot :
             {alpha, freed(record("Old", 2, 64, 40), 3, 40), gamma, freed(record("Older", 4, 64, 40), -1, 40)})
            f.insert(f.end(), slot.begin(), slot.end());
        MemoryTdata m(f);
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.DataSize(), 64);
        QCOMPARE(m.t.keySize(), 16);
        QCOMPARE(m.t.keyPos(), 40);
        QCOMPARE(m.t.Count(), 2);
        QCOMPARE(m.t.Key(), key);
        QCOMPARE(getRecord(m.t, m.t.Find("Gamma")), gamma);

        const Bytes delta = record("Delta", 5, 64, 40);
        QCOMPARE(m.t.Add(delta.data()), 1); // into slot 1, the head of the free chain
        const Bytes& g = m.fs.file(kPath);
        QCOMPARE(slice(g, 500 + 64, 64), delta);
        QCOMPARE(le32(g, 0), 1);
        QCOMPARE(le32(g, 4), 0x5EED);
        QCOMPARE(le32(g, 8), 40);
        QCOMPARE(le32(g, 12), 64);
        QCOMPARE(le32(g, 16), 16);
        QCOMPARE(le32(g, 20), 3);
        QCOMPARE(le32(g, 24), 4);
        QCOMPARE(le32(g, 28), 3);
        QCOMPARE(keyOf(g, 32), std::string("Gamma")); // the Key as the Get before left it
    }

    // Count is the number of records in the file: a stored one that differs
    // is that of a header written before an abnormal end, or a crafted one,
    // and taken as it stands Add and Delete could step it past int32.
    void countIsTheNumberOfRecords_data()
    {
        QTest::addColumn<int32_t>("stored");
        QTest::newRow("one of two") << 1;
        QTest::newRow("two of two") << 2;
        QTest::newRow("more than the slots") << 17;
        QTest::newRow("negative") << -1;
        QTest::newRow("int32 min") << INT32_MIN;
        QTest::newRow("int32 max") << INT32_MAX;
    }
    void countIsTheNumberOfRecords()
    {
        QFETCH(int32_t, stored);
        MemoryTdata m(image(header(268, 21, 0, stored, 2, -1), {record("A", 1), record("B", 2)}));
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.Count(), 2);
        QCOMPARE(m.t.entries(), 2);
        QCOMPARE(m.t.Delete(0), 0);
        QCOMPARE(m.t.Count(), 1);
        QCOMPARE(store::decodeHeader(m.fs.file(kPath).data()).count, 1);
        const Bytes c = record("C", 3);
        QVERIFY(m.t.Add(c.data()) >= 0);
        QCOMPARE(m.t.Count(), 2);
    }

    void recordsLandAtSlotOffsets()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        std::vector<Bytes> recs;
        for (int i = 0; i < 3; ++i) {
            recs.push_back(record("Board nr " + std::to_string(i), uint32_t(i)));
            QVERIFY(m.t.Add(recs.back().data()) >= 0);
        }
        const Bytes& f = m.fs.file(kPath);
        QCOMPARE(f.size(), size_t(500 + 3 * 268));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(slice(f, 500 + i * 268, 268), recs[size_t(i)]);
        // no free slot, three slots: the next goes to offset 1304, slotCount 4
        m.fs.log.clear();
        Bytes d = record("Board nr 3", 3);
        QCOMPARE(m.t.Add(d.data()), 3);
        // the record, then the header: two writes to the file
        QCOMPARE(m.fs.count('w', kPath), size_t(2));
        auto w =
            std::find_if(m.fs.log.begin(), m.fs.log.end(), [](auto& o) { return o.kind == 'w' && o.path == kPath; });
        QCOMPARE(w->offset, int64_t(1304));
        QCOMPARE(w->size, size_t(268));
        QVERIFY(m.t.Close());
        QCOMPARE(store::decodeHeader(m.fs.file(kPath).data()).slotCount, 4);
    }

    void storedDataSizeWins()
    {
        Bytes a = record("Board nr 0", 1, 100), b = record("Board nr 1", 2, 100);
        MemoryTdata m(image(header(100, 21, 0, 2, 2, -1), {a, b}));
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.DataSize(), 100);
        QCOMPARE(getRecord(m.t, 1), b);
        Bytes c = record("Board nr 2", 3, 100);
        QCOMPARE(m.t.Add(c.data()), 2);
        QCOMPARE(m.fs.file(kPath).size(), size_t(800));
        QCOMPARE(slice(m.fs.file(kPath), 700, 100), c);
    }

    void keyPosInsideRecord()
    {
        // a layout with the key in the middle of the record
        MemoryTdata m;
        m.t.setDataSize(64);
        m.t.setKeySize(16);
        m.t.setKeyPos(40);
        QVERIFY(m.t.Open());
        Bytes a = record("Alpha", 1, 64, 40), b = record("Beta", 2, 64, 40);
        QCOMPARE(m.t.Add(a.data()), 0);
        QCOMPARE(m.t.Add(b.data()), 1);
        QCOMPARE(m.t.Delete(0), 0);
        QCOMPARE(slice(m.fs.file(kPath), 500, 64), freed(a, -1, 40));
        QVERIFY(m.t.Close());
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.entries(), 1);
        QCOMPARE(getRecord(m.t, 0), b);
        QCOMPARE(m.t.Add(a.data()), 0);
        QCOMPARE(slice(m.fs.file(kPath), 500, 64), a);
    }

    void deleteWritesMarkWithPreviousHead()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        m.t.Add(a.data());
        m.t.Add(b.data());
        m.fs.log.clear();
        QCOMPARE(m.t.Delete(1), 0); // slot 1; freeHead was -1
        // the mark, then the header
        QCOMPARE(m.fs.count('w', kPath), size_t(2));
        auto w =
            std::find_if(m.fs.log.begin(), m.fs.log.end(), [](auto& o) { return o.kind == 'w' && o.path == kPath; });
        QCOMPARE(w->offset, int64_t(768));
        QCOMPARE(w->size, size_t(8));
        const Bytes& f = m.fs.file(kPath);
        QCOMPARE(slice(f, 768, 268), freed(b, -1));
        QCOMPARE(int(f[768]), 0);
        QCOMPARE(m.t.Delete(0), 0); // slot 0; mark names slot 1
        QCOMPARE(slice(f, 500, 268), freed(a, 1));
        QCOMPARE(m.t.Count(), 0);
        QVERIFY(m.t.Close());
        QCOMPARE(store::decodeHeader(f.data()).freeHead, 0);
        QCOMPARE(f.size(), size_t(500 + 2 * 268)); // never shrinks
    }

    // Freed slots are taken again, the one freed last first, before the
    // file grows: `records` designs in slots 0 on, the slots in `freed`
    // freed in that order, then new designs go to `taken`.
    void freedSlotsAreTakenLastFreedFirst_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QList<int>>("freed");
        QTest::addColumn<QList<int>>("taken");
        QTest::newRow("two in the middle, then the end") << 7 << QList<int>{5, 2} << QList<int>{2, 5, 7};
        QTest::newRow("slot 0") << 2 << QList<int>{0} << QList<int>{0, 2};
        QTest::newRow("the last slot, then the first") << 3 << QList<int>{2, 0} << QList<int>{0, 2, 3};
    }
    void freedSlotsAreTakenLastFreedFirst()
    {
        QFETCH(int, records);
        QFETCH(QList<int>, freed);
        QFETCH(QList<int>, taken);
        MemoryTdata m;
        QVERIFY(m.t.Open());
        for (int i = 0; i < records; ++i)
            QCOMPARE(m.t.Add(record("Board nr " + std::to_string(i), uint32_t(i)).data()), i);
        for (int slot : freed)
            QCOMPARE(m.t.Delete(m.t.Find("Board nr " + std::to_string(slot))), 0);
        for (qsizetype i = 0; i < taken.size(); ++i) {
            const Bytes r = record("New " + std::to_string(i), uint32_t(100 + i));
            QVERIFY(m.t.Add(r.data()) >= 0);
            const int inFile = std::max(records, taken[i] + 1);
            QCOMPARE(m.fs.file(kPath).size(), size_t(500 + inFile * 268));
            QCOMPARE(slice(m.fs.file(kPath), 500 + taken[i] * 268, 268), r);
        }
    }

    void shortTailIsOverwritten()
    {
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        Bytes f = image(header(268, 21, 0, 2, 2, -1), {a, b});
        for (int i = 0; i < 10; ++i)
            f.push_back(0xEE);
        MemoryTdata m(f);
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.entries(), 2);
        Bytes c = record("Board nr 2", 3);
        QCOMPARE(m.t.Add(c.data()), 2);
        QCOMPARE(m.fs.file(kPath).size(), size_t(500 + 3 * 268));
        QCOMPARE(slice(m.fs.file(kPath), 500 + 2 * 268, 268), c);
        QVERIFY(m.t.Close());
        QCOMPARE(store::decodeHeader(m.fs.file(kPath).data()).slotCount, 3);
    }
};

QTEST_GUILESS_MAIN(TestTdataFormat)
#include "test_tdata_format.moc"
